// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/PictureBox.h"
#include "files/DirListBox.h"
#include "system/CommandLine.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// The path has to exist when this is called: canonicalFilePath resolves symbolic links and gives
// an empty string for a missing file. A relative path is read against the current directory, which
// init() sets.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath());
}

// A folder of `count` small bitmaps named photo_1.bmp to photo_<count>.bmp.
void makePhotos(const QString &dir, int count)
{
    // The numbers carry no leading zeros, so plain text order would put photo_10.bmp before
    // photo_2.bmp. fileOpensAtItsPage depends on that to tell natural order from text order.
    for (int i = 1; i <= count; ++i)
        PictureFixtures::Write(dir, QStringLiteral("photo_%1.bmp").arg(i), PictureFixtures::Bmp(QSize(8, 6)));
}

// The child inherits the whole environment of the test and only these two values are replaced.
// Processes that are to meet each other must be given the same runtime directory.
QProcessEnvironment childEnvironment(const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

// Waits for at most 200 rounds of 100 ms, about 20 seconds. The output is gathered in `seen`
// because the text may arrive in pieces, and it is matched as a substring, not as a whole line.
bool waitForLine(QProcess &process, const QByteArray &line)
{
    QByteArray seen;
    for (int i = 0; i < 200 && !seen.contains(line); ++i) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
    }
    return seen.contains(line);
}

} // namespace

// `kivo [FOLDER | FILE...]`: a folder opens as the current folder, a file its
// folder at the page holding it in the picture window; a later start hands
// its paths to the running program; --help and --version.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning the new directory removes the previous one, which is still the current
        // directory at that moment, so setCurrent has to follow before a test uses a relative
        // path.
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void targetOf_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("a folder") << "pictures"
                                  << "pictures"
                                  << "";
        QTest::newRow("a file") << "pictures/photo_3.bmp"
                                << "pictures"
                                << "photo_3.bmp";
        // A path that does not exist yields no target at all: folder and file name are both empty.
        QTest::newRow("nothing there") << "missing.bmp"
                                       << ""
                                       << "";
    }

    void targetOf()
    {
        QFETCH(QString, relative);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QVERIFY(QDir().mkdir(QStringLiteral("pictures")));
        makePhotos(QStringLiteral("pictures"), 3);
        // ParseCommandLine takes the program name as its first element, as in argv. The list
        // handed straight to TargetOf in later tests holds paths only.
        const StartTarget target = TargetOf(ParseCommandLine({QStringLiteral("kivo"), relative}));
        QCOMPARE(target.folder, folder.isEmpty() ? QString() : native(folder));
        QCOMPARE(target.fileName, fileName);
    }

    void firstExistingPathWins()
    {
        QVERIFY(QDir().mkdir(QStringLiteral("a")));
        QVERIFY(QDir().mkdir(QStringLiteral("b")));
        // "gone" is skipped because it does not exist, and "b" wins over "a" because the order of
        // the arguments counts, not the order of the names.
        const StartTarget target = TargetOf(ParseCommandLine(
            {QStringLiteral("kivo"), QStringLiteral("gone"), QStringLiteral("b"), QStringLiteral("a")}));
        QCOMPARE(target.folder, native(QStringLiteral("b")));
    }

    // A folder other than the stored one and the one started in.
    void folderOpensInsteadOfStored_data()
    {
        QTest::addColumn<bool>("startedInIt");
        QTest::newRow("another folder") << false;
        QTest::newRow("the folder started in") << true;
    }

    void folderOpensInsteadOfStored()
    {
        QFETCH(bool, startedInIt);
        TestHome home;
        // The stored folder exists but stays empty, so a file count of 3 can only come from the
        // folder asked for.
        QTemporaryDir stored;
        QTemporaryDir asked;
        makePhotos(asked.path(), 3);
        home.store(QStringLiteral("Dir"), native(stored.path()));
        if (startedInIt)
            QVERIFY(QDir::setCurrent(asked.path()));
        ProgramFixture program(home);
        // The target is set before Start() and opened after it; the checks below look at the state
        // once both steps are done.
        program.app().Main().SetStartTarget(TargetOf({native(asked.path())}));
        QVERIFY(program.Start());
        program.Run("Start_Target",
                    [&program, &asked] { program.app().Main().OpenStartTarget(TargetOf({native(asked.path())})); });
        frmMain &F1 = program.app().Main();
        QCOMPARE(F1.Dir1->Path(), native(asked.path()));
        QCOMPARE(program.app().S.FileCount, 3);
        QCOMPARE(F1.ExImage1[0]->ToolTipText(), QDir(native(asked.path())).filePath(QStringLiteral("photo_1.bmp")));
        QVERIFY(!program.app().S.FullWindowOn);
        QVERIFY(program.messages.texts().isEmpty());
    }

    void fileOpensAtItsPage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("pageStart");
        QTest::addColumn<int>("slot");
        // The expected numbers follow from pages of 12. photo_5.bmp has index 4, so it is on the
        // page starting at 0, in slot 4.
        QTest::newRow("first page") << "photo_5.bmp" << 0 << 4;
        // In natural order photo_13.bmp has index 12 and opens the second page. In text order it
        // would follow photo_1, photo_10, photo_11 and photo_12, at index 4 on the first page.
        QTest::newRow("second page, natural order") << "photo_13.bmp" << 12 << 0;
        // Index 29 is 24 + 5: the third page holds only the six pictures left of the 30.
        QTest::newRow("last page") << "photo_30.bmp" << 24 << 5;
    }

    void fileOpensAtItsPage()
    {
        QFETCH(QString, fileName);
        QFETCH(int, pageStart);
        QFETCH(int, slot);
        TestHome home;
        QTemporaryDir asked;
        makePhotos(asked.path(), 30);
        const QString path = QDir(native(asked.path())).filePath(fileName);
        ProgramFixture program(home);
        const StartTarget target = TargetOf({path});
        program.app().Main().SetStartTarget(target);
        QVERIFY(program.Start());
        program.Run("Start_Target", [&program, &target] { program.app().Main().OpenStartTarget(target); });

        const AppState &S = program.app().S;
        frmMain &F1 = program.app().Main();
        QCOMPARE(S.PageStart, pageStart);
        QCOMPARE(F1.ExImage1[slot]->ToolTipText(), path);
        QVERIFY(S.FullWindowOn);
        // FullIndex counts through the whole folder and FullSlot within the page, so the two
        // differ by PageStart.
        QCOMPARE(S.FullIndex, pageStart + slot);
        QCOMPARE(S.FullSlot, slot);
        QVERIFY(program.app().FullWindow().isVisible());
        QCOMPARE(program.app().FullWindow().Picture1->ToolTipText(), path);
        QVERIFY(program.messages.texts().isEmpty());
    }

    // With single-instance mode on, a second start hands its file to the
    // running program, then refuses; the running program opens the file's
    // folder, which it stores when its session ends.
    void secondStartHandsOver()
    {
        TestHome home;
        // Single-instance mode has to be stored before the first process starts.
        home.store(QStringLiteral("DExec"), QStringLiteral(" 1"));
        QTemporaryDir runtime;
        QTemporaryDir asked;
        makePhotos(asked.path(), 14);
        const QString probe = QStringLiteral(KIVO_INSTANCE_PROBE);
        QProcess first;
        first.setProcessEnvironment(childEnvironment(runtime.path()));
        first.start(probe, {});
        QVERIFY(first.waitForStarted());
        // The second process may start only once the first has reported itself; otherwise the two
        // would race to be the running program.
        QVERIFY(waitForLine(first, "started"));

        QProcess second;
        second.setProcessEnvironment(childEnvironment(runtime.path()));
        second.start(probe, {QDir(asked.path()).filePath(QStringLiteral("photo_13.bmp"))});
        QVERIFY(second.waitForFinished(20000));
        const QString output = QString::fromUtf8(second.readAllStandardOutput());
        // The refusal is read from the second process's standard output, as title and text joined
        // by a bar. The first must still be running afterwards.
        QVERIFY2(output.contains(QStringLiteral("二重起動警告|Kivoは既に起動しています...")), qPrintable(output));
        QCOMPARE(first.state(), QProcess::Running);

        // The first program is asked to end with SIGTERM and must still exit with code 0. The
        // stored values are read only after it has finished, since the folder is written at the
        // end of its session.
        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(home.stored(QStringLiteral("Dir")), native(asked.path()));
        QCOMPARE(home.stored(QStringLiteral("frmFullWindowTop")).isEmpty(), false);
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version") << "--version" << 0 << "Kivo " KIVO_VERSION;
        QTest::newRow("--help") << "--help" << 0 << "[FOLDER | FILE...]";
        // An unknown option gives exit code 1, and the output has to name the option; the dashes
        // are left out of the match.
        QTest::newRow("an unknown option") << "--frobnicate" << 1 << "frobnicate";
    }

    // The real program answers these without starting.
    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        TestHome home;
        QTemporaryDir runtime;
        QProcess kivo;
        kivo.setProcessEnvironment(childEnvironment(runtime.path()));
        kivo.start(QStringLiteral(KIVO_EXECUTABLE), {option});
        QVERIFY(kivo.waitForFinished(20000));
        QCOMPARE(kivo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kivo.exitCode(), exitCode);
        // Both streams are joined, because the error for an unknown option and the answers to the
        // other options need not use the same one.
        const QString output = QString::fromUtf8(kivo.readAllStandardOutput() + kivo.readAllStandardError());
        QVERIFY2(output.contains(expected), qPrintable(output));
        // A settings file would mean that the program had gone further than answering the option.
        QVERIFY(!QFileInfo::exists(home.settingsFile()));
    }

    void helpAndVersionWithoutDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version") << "--version"
                                   << "Kivo " KIVO_VERSION;
        QTest::newRow("-v") << "-v"
                            << "Kivo " KIVO_VERSION;
        QTest::newRow("--help") << "--help"
                                << "[FOLDER | FILE...]";
        // The usage line is expected to name the program by the path it was started with, hence
        // the executable's path in the text.
        QTest::newRow("-h") << "-h"
                            << "Usage: " KIVO_EXECUTABLE " [options]";
    }

    // Where there is no display at all (no platform chosen, no X or Wayland
    // display named), the real program still answers and ends normally.
    void helpAndVersionWithoutDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        TestHome home;
        QTemporaryDir runtime;
        QProcessEnvironment env = childEnvironment(runtime.path());
        // This has to come after childEnvironment(), which sets QT_QPA_PLATFORM itself. The two
        // display names may have been inherited from the session running the tests.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        QProcess kivo;
        kivo.setProcessEnvironment(env);
        // An existing folder comes before the option, so the option must be answered even when
        // there is also something to open.
        kivo.start(QStringLiteral(KIVO_EXECUTABLE), {m_cwd->path(), option});
        QVERIFY(kivo.waitForFinished(20000));
        const QString output = QString::fromUtf8(kivo.readAllStandardOutput());
        // The streams are kept apart here: the answer must be on standard output, and the error
        // text only explains a failing exit code.
        const QString errors = QString::fromUtf8(kivo.readAllStandardError());
        QCOMPARE(kivo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(kivo.exitCode() == 0, qPrintable(errors));
        QVERIFY2(output.contains(expected), qPrintable(output));
        QVERIFY(!QFileInfo::exists(home.settingsFile()));
    }

private:
    // Held as a member so that the directory outlives init() and lasts through the test; the next
    // init() replaces it.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
