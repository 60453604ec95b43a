// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "system/ProgramStarter.h"
#include "tests/support/RecordingEditor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the content and hands the path back, so that a call can stand inside a data row. When the
// file cannot be opened for writing it returns an empty string, which editorCommand_data checks
// before it adds its rows.
QString writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    // Set explicitly after writing, so the test gets exactly these bits whatever the umask of the
    // process would have left on a new file.
    file.setPermissions(permissions);
    return path;
}

constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Differs from kReadWrite by the owner's execute bit alone, which is what separates a runnable
// file here from the "no execute permission" row.
constexpr QFileDevice::Permissions kRunnable = kReadWrite | QFileDevice::ExeOwner;
} // namespace

// Starting programs for real: arguments arrive untouched, without a shell,
// and what cannot be run is told apart.
class tst_ProgramStarter : public QObject
{
    Q_OBJECT

private slots:
    void editorCommand_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");

        // The file name itself ends in " -n" and the file exists on disk. The whole setting must
        // therefore come back as the program, and must not be split at its blanks as the flatpak
        // row is.
        const QString spaced = m_dir.filePath(QStringLiteral("My Editor -n"));
        QVERIFY(!writeFile(spaced, "#!/bin/sh\n", kRunnable).isEmpty());
        const QString file = QStringLiteral("/pics/a b.jpg");
        QTest::newRow("existing file with blanks is the program alone")
            << spaced << file << spaced << QStringList{file};
        QTest::newRow("a command is split, the file comes last")
            << QStringLiteral("flatpak run org.gimp.GIMP") << file << QStringLiteral("flatpak")
            << QStringList{QStringLiteral("run"), QStringLiteral("org.gimp.GIMP"), file};
        QTest::newRow("quotes keep a program path with blanks together")
            << QStringLiteral("\"/opt/Some Editor/edit\" -n") << file << QStringLiteral("/opt/Some Editor/edit")
            << QStringList{QStringLiteral("-n"), file};
        // With an empty file name the argument list stays empty; an empty string must not be
        // appended as an argument.
        QTest::newRow("no file, no argument added")
            << QStringLiteral("gimp") << QString() << QStringLiteral("gimp") << QStringList{};
        // The program comes back empty, yet the file is still in the arguments. An empty program
        // is what the "empty" row below hands to Start.
        QTest::newRow("blanks only name no program") << QStringLiteral("   ") << file << QString() << QStringList{file};
    }

    void editorCommand()
    {
        QFETCH(QString, setting);
        QFETCH(QString, file);
        const ProgramCommand command = EditorCommand(setting, file);
        QTEST(command.program, "program");
        QTEST(command.arguments, "arguments");
    }

    void argumentsArriveByteForByte_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // One single argument, so a split at any of its blanks would show up as a longer list in
        // the recorder.
        QTest::newRow("blanks, quotes, a leading dash and Japanese")
            << QStringList{QStringLiteral("-n \"quoted\" 'single' 日本語の写真.jpeg")};
        // Each of the three touch commands uses a different shell construct and a different file
        // name, so a leftover file tells which construct was carried out.
        QTest::newRow("shell syntax is no syntax")
            << QStringList{QStringLiteral("$(touch pwned); touch pwned2 | `touch pwned3` > x &")};
        QTest::newRow("several arguments stay apart")
            << QStringList{QStringLiteral("--flag"), QStringLiteral("a b"), QStringLiteral("c\\d")};
        QTest::newRow("none") << QStringList{};
    }

    void argumentsArriveByteForByte()
    {
        QFETCH(QStringList, arguments);
        const QString cwd = QDir::currentPath();
        // The touch commands in the shell row use relative names. Moving into the temporary folder
        // makes their files land where the checks below look for them.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        RecordingEditor editor;
        QtProgramStarter starter;
        // A positive result means the program was started, not that it has finished, so the
        // arguments are read only after WaitForRun.
        QVERIFY(starter.Start(RecordingEditor::Program(), arguments) > 0);
        QVERIFY(editor.WaitForRun());
        QByteArrayList expected;
        // The recorder returns raw bytes, so the expectation is encoded as UTF-8 too and the
        // comparison does not depend on any decoding.
        for (const QString &argument : arguments)
            expected << argument.toUtf8();
        QCOMPARE(editor.Arguments(), expected);
        // Nothing was run through a shell in the recorder's folder.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned2"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned3"))));
        QVERIFY(QDir::setCurrent(cwd));
    }

    void notRunnableIsFileNotFound_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing path") << m_dir.filePath(QStringLiteral("no such editor"));
        // A folder normally carries execute permission as well, so this row fails for any check
        // that looks at the permission alone.
        QTest::newRow("a folder") << m_dir.path();
        // The content is a valid script start, which leaves the missing execute bit as the only
        // reason to refuse it.
        QTest::newRow("no execute permission")
            << writeFile(m_dir.filePath(QStringLiteral("plain")), "#!/bin/sh\n", kReadWrite);
        QTest::newRow("bare name on no search path") << QStringLiteral("kivo-no-such-editor-anywhere");
        QTest::newRow("empty") << QString();
    }

    void notRunnableIsFileNotFound()
    {
        QFETCH(QString, program);
        QtProgramStarter starter;
        try {
            starter.Start(program, {QStringLiteral("x")});
            // Reached only when Start returns instead of throwing; a missing exception is a
            // failure even if no process was created.
            QFAIL("started a program that cannot be run");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::FileNotFound);
        }
    }

    void bareNameIsFoundOnTheSearchPath()
    {
        RecordingEditor editor;
        const QByteArray path = qgetenv("PATH");
        // The search path is cut down to the recorder's folder, so a bare name can be found there
        // and nowhere else.
        qputenv("PATH", QFile::encodeName(QFileInfo(RecordingEditor::Program()).absolutePath()));
        QtProgramStarter starter;
        const qint64 pid =
            starter.Start(QFileInfo(RecordingEditor::Program()).fileName(), {QStringLiteral("on the path")});
        // Put back before the first check, because a failing QVERIFY returns at once and later
        // tests would inherit the shortened path.
        qputenv("PATH", path);
        QVERIFY(pid > 0);
        QVERIFY(editor.WaitForRun());
        QCOMPARE(editor.Arguments(), QByteArrayList{"on the path"});
    }

    void bareNameIsNotTakenFromTheCurrentFolder()
    {
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // The copy keeps the permissions of the recorder, so the file in the current folder could
        // be run. Only the rule that bare names come from the search path keeps it from starting.
        QVERIFY(QFile::copy(RecordingEditor::Program(), m_dir.filePath(QStringLiteral("here-editor"))));
        const ProgramCommand command = EditorCommand(QStringLiteral("here-editor"), QStringLiteral("a.jpg"));
        QtProgramStarter starter;
        // The outcome is only noted inside the handler, so that the current folder is restored
        // before any check can leave the test.
        bool refused = false;
        try {
            starter.Start(command.program, command.arguments);
        } catch (const KivoError &e) {
            refused = e.code() == ErrCode::FileNotFound;
        }
        QVERIFY(QDir::setCurrent(cwd));
        QVERIFY(refused);
    }

    void runnableButNoProgramStartsNothing()
    {
        // Execute permission on a file the system cannot run: there is a
        // file, but no task comes of it.
        const QString junk = writeFile(m_dir.filePath(QStringLiteral("junk")), QByteArray(64, '\x01'), kRunnable);
        QtProgramStarter starter;
        // Zero is the third outcome of Start, next to a positive number for a started program and
        // FileNotFound for one that cannot be used.
        QCOMPARE(starter.Start(junk, {}), qint64(0));
    }

private:
    // Shared by all tests of the class, so each file needs a name of its own; QFile::copy for
    // "here-editor" would refuse an existing target.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_ProgramStarter)
#include "tst_ProgramStarter.moc"
