// SPDX-License-Identifier: MIT
#include "controls/GraphicCheckBox.h"
#include "files/FileListBox.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Grid.h"
#include "modules/Paths.h"
#include "system/Fonts.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/Form.h"
#include "windows/frmMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The small routines every window uses.
class tst_SharedRoutines : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and every data row, so files written to relative paths
    // land in a fresh folder and not where the test was started.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void lastSepPos_data()
    {
        // Positions count from 1, with 0 for no separator: in "/home/a.bmp" the second slash is
        // the sixth character. The result is therefore also the length of the folder part,
        // separator included.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("separators at 3 and 5") << "ab/c/d" << 5;
        QTest::newRow("bare name") << "file.bmp" << 0;
        QTest::newRow("root") << "/" << 1;
        QTest::newRow("folder and name") << "/home/a.bmp" << 6;
        QTest::newRow("trailing separator") << "/home/" << 6;
        QTest::newRow("empty") << "" << 0;
    }
    void lastSepPos()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(LastSepPos(text), position);
    }

    void playEffectRespectsSoundOff()
    {
        TestHome home;
        ProgramFixture program(home);
        App &app = program.app();
        app.S.SoundOff = true;
        PlayEffect(app, QStringLiteral("EFFECT7.WAV"));
        QVERIFY(program.sound.played.isEmpty());
        app.S.SoundOff = false;
        PlayEffect(app, QStringLiteral("EFFECT7.WAV"));
        // The list holds one entry after two calls, so the muted call was neither played nor kept
        // for later.
        QCOMPARE(program.sound.played, QStringList{QStringLiteral("EFFECT7.WAV")});
    }

    void waitSecHandlesEventsAndEndsOnTime_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<bool>("handlesClick");
        // The text has a leading space and no digit before the point, and must still be read as
        // 0.5. The limit of 450 ms leaves some slack for timers; there is no upper limit.
        QTest::newRow("half a second") << " .5" << 450 << true;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("negative") << "-1" << 0 << false;
        QTest::newRow("not a number") << "abc" << 0 << false;
    }
    void waitSecHandlesEventsAndEndsOnTime()
    {
        QFETCH(QString, seconds);
        QFETCH(int, atLeastMs);
        QFETCH(bool, handlesClick);
        TestHome home;
        ProgramFixture program(home);
        bool clicked = false;
        // The timer fires only if events are handled once 100 ms have passed. A wait of half a
        // second must let it through, while the other rows must return before it.
        QTimer::singleShot(100, [&] { clicked = true; });
        QElapsedTimer clock;
        clock.start();
        WaitSec(program.app(), seconds);
        QVERIFY(clock.elapsed() >= atLeastMs);
        QCOMPARE(clicked, handlesClick);
    }

    void checkDupFileIsExact()
    {
        QTemporaryDir dir;
        WritePicture(dir.filePath(QStringLiteral("Photo.bmp")), 4, 4);
        TestHome home;
        // The folder is stored and its picture written before Start, so that the name is already
        // registered when it is checked.
        home.store(QStringLiteral("Dir"), dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        // True means the name is free. The comparison minds case, so "photo.bmp" passes beside
        // "Photo.bmp" and shows no message; the exact name gives false, a warning and a sound.
        QVERIFY(CheckDupFile(program.app(), QStringLiteral("photo.bmp")));
        QVERIFY(program.messages.shown.isEmpty());
        QVERIFY(!CheckDupFile(program.app(), QStringLiteral("Photo.bmp")));
        QCOMPARE(program.messages.texts(), QStringList{QStringLiteral("既に［Photo.bmp］は登録されています")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("二重登録警告"));
        QCOMPARE(program.sound.played.last(), QStringLiteral("EFFECT8.WAV"));
        QCOMPARE(program.app().S.Answer, 1);
    }

    // Every button and check box of the main window follows the switch but
    // print, help and exit, which stay as they are. Each round starts from
    // the opposite state, so that a button the switch misses shows up.
    void enableMainButtonsLeavesPrintHelpExit()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        const QList<QAbstractButton *> buttons = F1.findChildren<QAbstractButton *>();
        const QSet<QAbstractButton *> kept{F1.ComPrint, F1.ComHelp, F1.ComExit};
        // Guards the loops below: an exempt button missing from the list would never be checked.
        // The next two lines do the same for one ordinary button and one check box.
        for (QAbstractButton *button : kept)
            QVERIFY(buttons.contains(button));
        QVERIFY(buttons.contains(F1.ComStop));
        QVERIFY(buttons.contains(F1.CheSize));
        for (const bool enabled : {false, true}) {
            for (QAbstractButton *button : buttons)
                button->setEnabled(!enabled);
            EnableMainButtons(program.app(), enabled);
            for (QAbstractButton *button : buttons) {
                // In the round for false all buttons start enabled; afterwards the three exempt
                // ones must still be enabled and the rest disabled. The round for true expects the
                // reverse.
                const bool expected = kept.contains(button) ? !enabled : enabled;
                QVERIFY2(button->isEnabled() == expected,
                         qPrintable(button->objectName() + (expected ? QStringLiteral(" should be enabled")
                                                                     : QStringLiteral(" should be disabled"))));
            }
        }
    }

    void messageBoxKeepsAnswerAndDefaultTitle()
    {
        TestHome home;
        ProgramFixture program(home);
        // The reply is set before the call, which then returns it and also leaves it in S.Answer.
        // No title is passed, so the default one must appear.
        program.messages.Answer(Msg::Cancel);
        QCOMPARE(MsgBox(program.app(), QStringLiteral("?"), Msg::OKCancel, Msg::Question), Msg::Cancel);
        QCOMPARE(program.app().S.Answer, Msg::Cancel);
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("Kivo"));
    }

    void uiFontIsJapanese()
    {
        InstallFontSubstitutes();
        // QFontInfo tells which font was really matched, not the one asked for, so this passes
        // only where a family with IPA or CJK in its name is installed.
        const QFontInfo info(UiFont(9.75));
        QVERIFY2(info.family().contains(QLatin1String("IPA")) || info.family().contains(QLatin1String("CJK")),
                 qPrintable(info.family()));
    }

private:
    // Owns the current folder of the running test; the folder is deleted when the next init
    // replaces it.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_SharedRoutines)
#include "tst_SharedRoutines.moc"
