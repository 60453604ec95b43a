// SPDX-License-Identifier: MIT
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "core/NumberText.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QScreen>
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

    void storedPlaceOffEveryScreen_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::newRow("far below") << " 999999"
                                   << " 15";
        QTest::newRow("far right") << " 330"
                                   << " 999999";
        QTest::newRow("above") << "-60000"
                               << " 15";
        QTest::newRow("left of every screen") << " 330"
                                              << "-999999";
    }
    // The main window is moved onto the screen when shown; the stored
    // place stays until the exit stores where the window is.
    void storedPlaceOffEveryScreen()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        TestHome home;
        home.store(QStringLiteral("frmMainTop"), top);
        home.store(QStringLiteral("frmMainLeft"), left);
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QVERIFY(F1.isVisible());
        const QRect screen = F1.screen()->availableGeometry();
        const QRect titleBar(F1.pos(), QSize(F1.width(), 24));
        QVERIFY2(screen.contains(titleBar), qPrintable(QStringLiteral("%1,%2").arg(F1.x()).arg(F1.y())));
        QCOMPARE(home.stored(QStringLiteral("frmMainTop")), top);
        QCOMPARE(home.stored(QStringLiteral("frmMainLeft")), left);
        program.Run("ComExit", [&] { F1.ComExit_Click(); });
        QCOMPARE(home.stored(QStringLiteral("frmMainTop")), NumberText::Str(F1.y() * 15));
        QCOMPARE(home.stored(QStringLiteral("frmMainLeft")), NumberText::Str(F1.x() * 15));
    }

    // A place on the screen is kept as it is.
    void storedPlaceOnScreenIsKept()
    {
        TestHome home;
        home.store(QStringLiteral("frmMainTop"), QStringLiteral(" 600"));
        home.store(QStringLiteral("frmMainLeft"), QStringLiteral(" 983"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QCOMPARE(program.F1().Top(), 600);
        QCOMPARE(program.F1().Left(), 983);
    }

    // Every window: the picture window opens on the screen as well.
    void pictureWindowOffEveryScreen()
    {
        TestHome home;
        home.store(QStringLiteral("frmFullWindowTop"), QStringLiteral(" 999999"));
        home.store(QStringLiteral("frmFullWindowLeft"), QStringLiteral(" 999999"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QTest::mouseClick(program.F1().PutFullWindow, Qt::LeftButton);
        frmFullWindow &F2 = program.app().FullWindow();
        QVERIFY(F2.isVisible());
        QVERIFY(F2.screen()->availableGeometry().contains(QRect(F2.pos(), QSize(F2.width(), 24))));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_WindowManager)
#include "tst_WindowManager.moc"
