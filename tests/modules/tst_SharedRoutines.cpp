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

#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The small routines every window uses.
class tst_SharedRoutines : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void lastSepPos_data()
    {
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
        app.S.SoundOff = 1;
        app.S.ApiResult = 42;
        PlayEffect(app, QStringLiteral("EFFECT7.WAV"));
        QVERIFY(program.sound.played.isEmpty());
        QCOMPARE(app.S.ApiResult, 42);
        app.S.SoundOff = 0;
        PlayEffect(app, QStringLiteral("EFFECT7.WAV"));
        QCOMPARE(program.sound.played, QStringList{QStringLiteral("EFFECT7.WAV")});
        QCOMPARE(app.S.ApiResult, 1);
    }

    void waitSecHandlesEventsAndEndsOnTime_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<bool>("handlesClick");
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
        home.store(QStringLiteral("Dir"), dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QVERIFY(CheckDupFile(program.app(), QStringLiteral("photo.bmp")));
        QVERIFY(program.messages.shown.isEmpty());
        QVERIFY(!CheckDupFile(program.app(), QStringLiteral("Photo.bmp")));
        QCOMPARE(program.messages.texts(), QStringList{QStringLiteral("既に［Photo.bmp］は登録されています")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("二重登録警告"));
        QCOMPARE(program.sound.played.last(), QStringLiteral("EFFECT8.WAV"));
        QCOMPARE(program.app().S.Answer, 1);
    }

    void enableMainButtonsLeavesPrintHelpExit()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        EnableMainButtons(program.app(), false);
        for (QWidget *w :
             std::initializer_list<QWidget *>{F1.PutFullWindow, F1.CheDir, F1.CheMode, F1.CheMyList, F1.CheSize,
                                              F1.ComBack, F1.ComDelete, F1.ComHome, F1.ComLeftB, F1.ComNext, F1.ComReDo,
                                              F1.ComRightB, F1.ComSet, F1.ComShell, F1.ComStop, F1.ComTop})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(F1.ComPrint->isEnabled());
        QVERIFY(F1.ComHelp->isEnabled());
        QVERIFY(F1.ComExit->isEnabled());
        EnableMainButtons(program.app(), true);
        QVERIFY(F1.ComStop->isEnabled());
    }

    void messageBoxKeepsAnswerAndDefaultTitle()
    {
        TestHome home;
        ProgramFixture program(home);
        program.messages.Answer(Msg::Cancel);
        QCOMPARE(MsgBox(program.app(), QStringLiteral("?"), Msg::OKCancel, Msg::Question), Msg::Cancel);
        QCOMPARE(program.app().S.Answer, Msg::Cancel);
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("Kivo"));
    }

    void uiFontIsJapanese()
    {
        InstallFontSubstitutes();
        const QFontInfo info(UiFont(9.75));
        QVERIFY2(info.family().contains(QLatin1String("IPA")) || info.family().contains(QLatin1String("CJK")),
                 qPrintable(info.family()));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_SharedRoutines)
#include "tst_SharedRoutines.moc"
