// SPDX-License-Identifier: MIT
#include "tests/support/ProgramFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// A real program ended by the session (a termination or hang-up signal)
// stores what its exit button stores, then ends normally.
class tst_SessionEndStore : public QObject
{
    Q_OBJECT

private slots:
    void signalStoresLikeExit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalStoresLikeExit()
    {
        QFETCH(int, signal);
        TestHome home;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The canonical path keeps the later comparison valid where the temporary folder is
        // reached through a symbolic link.
        const QString folderPath = QDir::toNativeSeparators(QFileInfo(folder.path()).canonicalFilePath());
        home.store(QStringLiteral("Dir"), folderPath);
        home.store(QStringLiteral("frmMainTop"), QStringLiteral(" 1230"));
        home.store(QStringLiteral("frmMainLeft"), QStringLiteral(" 2460"));
        // Stored with a blank and with the entries unsorted: the exit writes the count as "2" and
        // sorts the entries, so the checks below can tell its output from these starting values.
        home.store(QStringLiteral("Count"), QStringLiteral(" 2"));
        home.store(QStringLiteral(" 0"), QStringLiteral("/pictures/b.bmp"));
        home.store(QStringLiteral(" 1"), QStringLiteral("/pictures/a.bmp"));
        home.store(QStringLiteral("Count3"), QStringLiteral(" 1"));
        home.store(QStringLiteral("frmQuick 0"), QStringLiteral("/pictures"));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A runtime folder of its own (mode 0700, as Qt requires), so that
        // this program's instance lock meets no other test's.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QDir::tempPath());
        program.start(QStringLiteral(KIVO_INSTANCE_PROBE), {});
        QVERIFY(program.waitForStarted());
        // The signal may only be sent once the program is up; before that, its default action
        // could end the process without storing anything.
        QVERIFY(waitForLine(program, "started"));
        // Nothing of the exit's is on disk before the end.
        QVERIFY(home.stored(QStringLiteral("frmQuickTop")).isEmpty());

        // kill returns 0 when the signal was sent, not when the program has reacted to it, hence
        // the wait that follows.
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        // A process that dies from the signal itself is reported as CrashExit, so this shows that
        // the signal was turned into an orderly end.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(home.stored(QStringLiteral("Dir")), folderPath);
        QCOMPARE(home.stored(QStringLiteral("frmMainTop")), QStringLiteral(" 1230"));
        QCOMPARE(home.stored(QStringLiteral("frmMainLeft")), QStringLiteral(" 2460"));
        // The lists come back sorted, as the exit stores them.
        QCOMPARE(home.stored(QStringLiteral("Count")), QStringLiteral("2"));
        QCOMPARE(home.stored(QStringLiteral(" 0")), QStringLiteral("/pictures/a.bmp"));
        QCOMPARE(home.stored(QStringLiteral(" 1")), QStringLiteral("/pictures/b.bmp"));
        QCOMPARE(home.stored(QStringLiteral("Count3")), QStringLiteral("1"));
        QCOMPARE(home.stored(QStringLiteral("frmQuick 0")), QStringLiteral("/pictures"));
        // Windows never opened store their design place.
        for (const char *window : {"frmMyList", "frmQuick", "frmFullWindow", "frmOption", "frmSelectFile"}) {
            // The window name is the failure message, so a failing pass of the loop can be told
            // apart.
            QVERIFY2(!home.stored(QLatin1String(window) + QStringLiteral("Top")).isEmpty(), window);
            QVERIFY2(!home.stored(QLatin1String(window) + QStringLiteral("Left")).isEmpty(), window);
        }
        // This key was not stored beforehand, so the default of 12 can only have come from the
        // exit.
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 12"));
    }

private:
    // Gathers output until it contains the text, since a line can arrive in pieces. It gives up
    // after 200 waits of 100 ms, about 20 seconds, or much sooner if the process has ended, as the
    // waits then return at once.
    static bool waitForLine(QProcess &process, const QByteArray &line)
    {
        QByteArray seen;
        for (int i = 0; i < 200 && !seen.contains(line); ++i) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardOutput();
        }
        return seen.contains(line);
    }
};

QTEST_MAIN(tst_SessionEndStore)
#include "tst_SessionEndStore.moc"
