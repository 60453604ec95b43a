// SPDX-License-Identifier: MIT
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// What the window manager does to the program's windows from outside: a
// close command, a stored place beyond every screen.
class tst_WindowManager : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    // The picture window has no close box, but a window manager may still
    // close it (Alt+F4): that takes the switch's close path.
    void closedPictureWindowUnchecksTheSwitch()
    {
        QTemporaryDir folder;
        for (int i = 0; i < 3; ++i)
            WritePicture(folder.filePath(QStringLiteral("p%1.bmp").arg(i)), 8, 8);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        frmFullWindow &F2 = program.app().FullWindow();
        QTest::mouseClick(F1.PutFullWindow, Qt::LeftButton);
        QVERIFY(F2.isVisible());
        QVERIFY(F1.ComNext->isEnabled());
        program.sound.played.clear();

        // The platform window's close, as the window manager's close command
        // arrives.
        QVERIFY(F2.windowHandle());
        F2.windowHandle()->close();

        QVERIFY(!F2.isVisible());
        QCOMPARE(F1.PutFullWindow->Value(), 0);
        QCOMPARE(program.app().S.FullWindowOn, false);
        QCOMPARE(program.app().S.StopRequest, true);
        for (GraphicButton *b : {F1.ComHome, F1.ComBack, F1.ComNext, F1.ComTop, F1.ComStop})
            QVERIFY(!b->isEnabled());
        QCOMPARE(F1.LabFIleNo->Caption(), QString());
        QVERIFY(!F1.LabFIleNo->isEnabled());
        QCOMPARE(program.sound.played, QStringList{QStringLiteral("EFFECT7.WAV")});
        QCOMPARE(home.stored(QStringLiteral("frmFullWindowTop")), QStringLiteral(" 480"));
        // The next click on the switch opens the window again.
        QTest::mouseClick(F1.PutFullWindow, Qt::LeftButton);
        QVERIFY(F2.isVisible());
        QCOMPARE(F1.PutFullWindow->Value(), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_WindowManager)
#include "tst_WindowManager.moc"
