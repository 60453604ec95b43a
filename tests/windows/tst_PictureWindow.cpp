// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"
#include "controls/Twips.h"
#include "modules/PictureWindowView.h"
#include "tests/metafile/EmfBuilder.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A drawing of 12000 x 15000 pixels at 96 dpi (317500 x 396875 hundredths
// of a millimetre): 12700 x 15875 units of the builder's device.
constexpr QSize LargeDrawingPx(12000, 15000);
constexpr int LargeDrawingUnitsWide = 12700;

// Where a device unit of the large drawing lands, in its pixels.
int drawingPx(int units)
{
    return units * LargeDrawingPx.width() / LargeDrawingUnitsWide;
}

// The large drawing: a blue square near its top-left corner and a red one
// near its bottom-right corner, on a transparent background.
QByteArray largeDrawing()
{
    EmfBuilder emf(QRect(0, 0, 317500, 396875));
    emf.nullPen().solidBrush(1, 0x00FF0000).select(1).rectangle(127, 127, 508, 508);
    emf.solidBrush(2, 0x000000FF).select(2).rectangle(11430, 14605, 12065, 15240);
    return emf.bytes();
}

QString nameOf(int i)
{
    return QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
}

// A program showing a folder of `count` generated pictures; picture i is
// (10 + i) × 8 pixels, so the picture window's width tells which is shown.
struct OpenFolder
{
    OpenFolder(int count, int pageSlots)
        : program(home)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(dir.filePath(nameOf(i)), 10 + i, 8);
        home.store(QStringLiteral("Dir"), dir.path());
        home.store(QStringLiteral("ImageBoxN"), QStringLiteral(" %1").arg(pageSlots));
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    frmFullWindow &F2() { return program.app().FullWindow(); }
    AppState &S() { return program.app().S; }
    void openWindow() { QTest::mouseClick(F1().PutFullWindow, Qt::LeftButton); }
    // The entry the picture window shows, from its picture's width.
    int shownEntry() { return F2().Picture1->Picture().width() - 10; }
    void press(GraphicButton *button, Qt::MouseButton which = Qt::LeftButton)
    {
        QTest::mousePress(button, which);
        QTest::mouseRelease(button, which);
    }

    QTemporaryDir dir;
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// The picture window, thumbnail clicks, stepping and the slide show.
class tst_PictureWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void openOnThirdPage()
    {
        OpenFolder f(30, 12);
        QVERIFY(f.started);
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        f.program.sound.played.clear();
        f.openWindow();
        QCOMPARE(f.S().FullWindowOn, true);
        QCOMPARE(f.S().FullIndex, 24);
        QCOMPARE(f.S().FullSlot, 0);
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral(" 25/ 30"));
        QCOMPARE(f.shownEntry(), 24);
        QCOMPARE(f.F2().Picture1->ToolTipText(), f.dir.filePath(nameOf(24)));
        QVERIFY(f.F2().isVisible());
        QVERIFY(f.F2().windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(f.F1().ComNext->isEnabled());
        // One picture pixel per pixel, with the frame around it.
        QCOMPARE(f.F2().Width(), 34 * 15 + 100);
        QCOMPARE(f.F2().Height(), 8 * 15 + 360);
        // The frame is counted in that size: the picture fills the window.
        QCOMPARE(f.F2().size(), QSize(34, 8));
        QCOMPARE(f.program.sound.played, (QStringList{"EFFECT7.WAV", "EFFECT3.WAV"}));
    }

    void openOnEmptySource()
    {
        OpenFolder f(0, 12);
        f.openWindow();
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral("<No File>"));
        QCOMPARE(f.S().FullIndex, -1);
        QCOMPARE(f.S().FullSlot, -1);
        QVERIFY(f.F2().Picture1->Picture().isNull());
    }

    void stepping_data()
    {
        QTest::addColumn<int>("pageSlots");
        QTest::addColumn<int>("startEntry");
        QTest::addColumn<QString>("presses"); // n next, b back, h home, t top
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("steps"); // EFFECT7 sounds after the start
        QTest::newRow("12: next across a page") << 12 << 11 << "n" << 12 << 0 << " 13/ 30" << 2;
        QTest::newRow("12: back across a page") << 12 << 12 << "b" << 11 << 11 << " 12/ 30" << 2;
        QTest::newRow("12: next within a page") << 12 << 3 << "n" << 4 << 4 << " 5/ 30" << 1;
        QTest::newRow("12: next at the last") << 12 << 29 << "n" << 29 << 5 << " 30/ 30" << 1;
        QTest::newRow("12: back at the first") << 12 << 0 << "b" << 0 << 0 << " 1/ 30" << 1;
        QTest::newRow("12: top from page one") << 12 << 11 << "t" << 29 << 5 << " 30/ 30" << 2;
        QTest::newRow("12: top from the last page") << 12 << 25 << "t" << 29 << 5 << " 30/ 30" << 0;
        QTest::newRow("12: home") << 12 << 25 << "h" << 0 << 0 << " 1/ 30" << 1;
        QTest::newRow("12: back twice over a page") << 12 << 13 << "bb" << 11 << 11 << " 12/ 30" << 3;
        QTest::newRow("24: back across a page") << 24 << 24 << "b" << 23 << 23 << " 24/ 30" << 2;
        QTest::newRow("24: next across a page") << 24 << 23 << "n" << 24 << 0 << " 25/ 30" << 2;
        QTest::newRow("24: top") << 24 << 0 << "t" << 29 << 5 << " 30/ 30" << 1;
    }
    void stepping()
    {
        QFETCH(int, pageSlots);
        QFETCH(int, startEntry);
        QFETCH(QString, presses);
        QFETCH(int, entry);
        QFETCH(int, slot);
        QFETCH(QString, counter);
        QFETCH(int, steps);
        OpenFolder f(30, pageSlots);
        f.openWindow();
        // Walk to the start entry with the program's own steps.
        for (int i = 0; i < startEntry; ++i)
            f.press(f.F1().ComNext);
        QCOMPARE(f.S().FullIndex, startEntry);
        f.program.sound.played.clear();

        for (const QChar c : presses) {
            if (c == QLatin1Char('n'))
                f.press(f.F1().ComNext);
            else if (c == QLatin1Char('b'))
                f.press(f.F1().ComBack);
            else if (c == QLatin1Char('h'))
                QTest::mouseClick(f.F1().ComHome, Qt::LeftButton);
            else
                QTest::mouseClick(f.F1().ComTop, Qt::LeftButton);
        }
        QCOMPARE(f.S().FullIndex, entry);
        QCOMPARE(f.S().FullSlot, slot);
        QCOMPARE(f.S().FullIndex, f.S().PageStart + f.S().FullSlot);
        QCOMPARE(f.F1().LabFIleNo->Caption(), counter);
        QCOMPARE(f.shownEntry(), entry);
        QCOMPARE(f.F1().ExImage1[slot]->ToolTipText(), f.dir.filePath(nameOf(entry)));
        QCOMPARE(f.program.sound.played.count(QStringLiteral("EFFECT7.WAV")), steps);
        QCOMPARE(f.S().SteppingBack, false);
        QCOMPARE(f.S().SteppingToLast, false);
    }

    void slideShowStopsOnPendingStop()
    {
        OpenFolder f(30, 12);
        f.openWindow();
        f.S().Wait = QStringLiteral(" 1");
        // The stop click arrives while the first wait runs.
        QTimer::singleShot(100, f.F1().ComStop, [&] { QTest::mouseClick(f.F1().ComStop, Qt::LeftButton); });
        f.press(f.F1().ComNext, Qt::RightButton);
        QCOMPARE(f.S().FullIndex, 1);
        QCOMPARE(f.S().StopRequest, false);
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral(" 2/ 30"));
    }

    void slideShowEndsByItself()
    {
        OpenFolder f(30, 12);
        f.openWindow();
        for (int i = 0; i < 27; ++i)
            f.press(f.F1().ComNext);
        f.S().Wait = QStringLiteral(" .05");
        f.press(f.F1().ComNext, Qt::RightButton);
        QCOMPARE(f.S().FullIndex, 29);
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral(" 30/ 30"));
        // Backwards to the start, across both page turns.
        f.press(f.F1().ComBack, Qt::MiddleButton);
        QCOMPARE(f.S().FullIndex, 0);
        QCOMPARE(f.S().PageStart, 0);
        QCOMPARE(f.S().SteppingBack, false);
    }

    void closingWindowStopsSlideShow()
    {
        OpenFolder f(30, 12);
        f.openWindow();
        f.S().Wait = QStringLiteral(" 1");
        QTimer::singleShot(100, f.F1().PutFullWindow, [&] { QTest::mouseClick(f.F1().PutFullWindow, Qt::LeftButton); });
        f.press(f.F1().ComNext, Qt::RightButton);
        QCOMPARE(f.S().FullIndex, 1);
        QCOMPARE(f.S().FullWindowOn, false);
        QVERIFY(!f.F2().isVisible());
    }

    void leftClickOnPictureCloses()
    {
        OpenFolder f(3, 12);
        f.openWindow();
        f.F2().SetTop(480);
        f.program.sound.played.clear();
        QTest::mouseClick(f.F2().Picture1, Qt::LeftButton);
        QCOMPARE(f.program.sound.played, (QStringList{"EFFECT3.WAV", "EFFECT7.WAV"}));
        QCOMPARE(f.F1().PutFullWindow->Value(), 0);
        QCOMPARE(f.S().FullWindowOn, false);
        QVERIFY(!f.F2().isVisible());
        QVERIFY(!f.F1().ComNext->isEnabled());
        QCOMPARE(f.F1().LabFIleNo->Caption(), QString());
        QCOMPARE(f.home.stored(QStringLiteral("frmFullWindowTop")), QStringLiteral(" 480"));
        // The stored place is used at the next opening.
        f.F2().SetTop(900);
        f.openWindow();
        QCOMPARE(f.F2().Top(), 480);
    }

    // A picture larger than the screen keeps its real size and scrolls in a
    // window no larger than the screen's available area.
    void largerThanScreen()
    {
        OpenFolder f(0, 12);
        const QSize available = f.F2().screen()->availableGeometry().size();
        const QSize big = available + QSize(700, 500);
        WritePicture(f.dir.filePath(QStringLiteral("big.bmp")), big.width(), big.height());
        QTest::mouseClick(f.F1().ComReDo, Qt::LeftButton);
        f.openWindow();
        QCOMPARE(f.F2().Picture1->Picture().size(), big);
        QCOMPARE(f.F2().Picture1->size(), big);
        QVERIFY(f.F2().Width() <= available.width() * 15);
        QVERIFY(f.F2().Height() <= available.height() * 15);
        QCOMPARE(f.F2().size(), available - QSize(Twips::ToPx(100), Twips::ToPx(360)));
        QCOMPARE(f.F2().Scroller->size(), f.F2().size());
        QVERIFY(f.F2().Scroller->horizontalScrollBar()->maximum() > 0);
        QVERIFY(f.F2().Scroller->verticalScrollBar()->maximum() > 0);
    }

    // A metafile too large for one image opens at its real size in a window
    // no larger than the screen, and draws only the part in sight.
    void largeMetafile()
    {
        OpenFolder f(0, 12);
        QFile file(f.dir.filePath(QStringLiteral("a0.emf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(largeDrawing()) > 0);
        file.close();
        QTest::mouseClick(f.F1().ComReDo, Qt::LeftButton);
        f.openWindow();
        PictureBox &box = *f.F2().Picture1;
        QCOMPARE(box.ToolTipText(), file.fileName());
        QCOMPARE(box.size(), LargeDrawingPx);
        QCOMPARE(box.Width(), LargeDrawingPx.width() * 15);
        QCOMPARE(box.Height(), LargeDrawingPx.height() * 15);
        const QSize available = f.F2().screen()->availableGeometry().size();
        QVERIFY(f.F2().Width() <= available.width() * 15);
        QVERIFY(f.F2().Height() <= available.height() * 15);
        QCOMPARE(f.F2().size(), available - QSize(Twips::ToPx(100), Twips::ToPx(360)));

        QWidget *viewport = f.F2().Scroller->viewport();
        const int blue = drawingPx(300);
        QCOMPARE(viewport->grab().toImage().pixelColor(blue, blue), QColor(Qt::blue));
        // Scrolled so that the red square's middle is in the view's middle.
        const QPoint red(drawingPx(11750), drawingPx(14920));
        QScrollBar *across = f.F2().Scroller->horizontalScrollBar();
        QScrollBar *down = f.F2().Scroller->verticalScrollBar();
        across->setValue(red.x() - viewport->width() / 2);
        down->setValue(red.y() - viewport->height() / 2);
        QCOMPARE(across->value(), red.x() - viewport->width() / 2);
        QCOMPARE(down->value(), red.y() - viewport->height() / 2);
        const QImage view = viewport->grab().toImage();
        QCOMPARE(view.pixelColor(red - QPoint(across->value(), down->value())), QColor(Qt::red));
        // No image of the whole drawing: at most one of the view's size.
        QVERIFY(box.Picture().isNull());
        QVERIFY(!box.HeldImageSize().isEmpty());
        QVERIFY(box.HeldImageSize().width() <= viewport->width());
        QVERIFY(box.HeldImageSize().height() <= viewport->height());
    }

    // Real drawings at A0 from other programs open the same way.
    void corpusDrawingsAtA0_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("test-156") << QStringLiteral("test-156.emf");
        QTest::newRow("test-159") << QStringLiteral("test-159.emf");
    }
    void corpusDrawingsAtA0()
    {
        QFETCH(QString, name);
        const QString path = QStringLiteral(KIVO_CORPUS_DIR "/emf/") + name;
        if (!QFileInfo::exists(path))
            QSKIP("the sample collection is not present");
        OpenFolder f(0, 12);
        f.openWindow();
        ShowPath(f.program.app(), path);
        FitFullWindow(f.program.app());
        PictureBox &box = *f.F2().Picture1;
        QCOMPARE(box.ToolTipText(), path);
        QVERIFY(box.width() > f.F2().Scroller->viewport()->width());
        QVERIFY(box.height() > f.F2().Scroller->viewport()->height());
        f.F2().Scroller->viewport()->grab();
        QVERIFY(!box.HeldImageSize().isEmpty());
        QVERIFY(box.HeldImageSize().width() <= f.F2().Scroller->viewport()->width());
    }

    void wavEntry()
    {
        OpenFolder f(0, 12);
        WriteWav(f.dir.filePath(QStringLiteral("s.wav")));
        QTest::mouseClick(f.F1().ComReDo, Qt::LeftButton);
        f.openWindow();
        QCOMPARE(f.F2().Picture1->Picture().size(), QSize(48, 48));
        QCOMPARE(f.F2().Width(), 48 * 15 + 100);
        QCOMPARE(f.F2().Height(), 48 * 15 + 360);
        // A right click plays the file itself, then shows it.
        f.program.sound.played.clear();
        program_mouseUp(f, 0, 2);
        QCOMPARE(f.program.sound.played, QStringList{f.dir.filePath(QStringLiteral("s.wav"))});
        // Editing a WAV entry is refused; the window stays.
        QTest::mouseClick(f.F2().Picture1, Qt::RightButton);
        QCOMPARE(f.program.messages.texts(), QStringList{QStringLiteral("WAVﾌｧｲﾙは編集できません")});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("Kivo"));
        QVERIFY(f.F2().isVisible());
    }

    void thumbnailClicks()
    {
        OpenFolder f(3, 12);
        frmMain &F1 = f.F1();
        // Right click with the window closed: the click sound only.
        f.program.sound.played.clear();
        program_mouseUp(f, 1, 2);
        QCOMPARE(f.program.sound.played, QStringList{QStringLiteral("EFFECT1.WAV")});
        QCOMPARE(f.S().FullWindowOn, false);

        // Left clicks mark and unmark; the delete button follows the marks.
        program_mouseUp(f, 0, 1);
        program_mouseUp(f, 1, 1);
        QCOMPARE(F1.ImageName[0]->BackColor(), ColourNumber::Marked);
        QVERIFY(F1.ComDelete->isEnabled());
        program_mouseUp(f, 0, 1);
        QVERIFY(F1.ComDelete->isEnabled());
        program_mouseUp(f, 1, 1);
        QCOMPARE(F1.ImageName[1]->BackColor(), ColourNumber::Filled);
        QVERIFY(!F1.ComDelete->isEnabled());
        // An empty slot stays empty.
        program_mouseUp(f, 5, 1);
        QCOMPARE(F1.ImageName[5]->BackColor(), ColourNumber::Empty);

        // With the window open a right click shows the slot.
        f.openWindow();
        program_mouseUp(f, 2, 4);
        QCOMPARE(f.S().FullIndex, 2);
        QCOMPARE(f.shownEntry(), 2);
        QCOMPARE(F1.LabFIleNo->Caption(), QStringLiteral(" 3/ 3"));
        // A click on an empty slot of the page is not filtered.
        program_mouseUp(f, 7, 2);
        QCOMPARE(F1.LabFIleNo->Caption(), QStringLiteral(" 8/ 3"));
        QVERIFY(f.F2().Picture1->Picture().isNull());
    }

    void pictureGoneSinceLoadShowsEmpty()
    {
        OpenFolder f(3, 12);
        f.openWindow();
        QVERIFY(QFile::remove(f.dir.filePath(nameOf(1))));
        f.press(f.F1().ComNext);
        QVERIFY(!f.program.ended());
        QCOMPARE(f.S().FullIndex, 1);
        QVERIFY(f.F2().Picture1->Picture().isNull());
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral(" 2/ 3"));
        f.press(f.F1().ComNext);
        QCOMPARE(f.shownEntry(), 2);
    }

    void pageTurnRepointsWindow()
    {
        OpenFolder f(30, 12);
        f.openWindow();
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        QCOMPARE(f.S().FullIndex, 12);
        QCOMPARE(f.shownEntry(), 12);
        QCOMPARE(f.F1().LabFIleNo->Caption(), QStringLiteral(" 13/ 30"));
    }

private:
    static void program_mouseUp(OpenFolder &f, int slot, int button)
    {
        f.program.Run("ExImage1_MouseUp", [&] { f.F1().ExImage1_MouseUp(slot, button, 0, 0, 0); });
    }
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_PictureWindow)
#include "tst_PictureWindow.moc"
