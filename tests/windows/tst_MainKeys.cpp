// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "files/FileListBox.h"
#include "modules/Grid.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder of generated pictures p00.bmp, p01.bmp, …
struct PictureFolder
{
    // Two digits with a leading zero keep the order of the names equal to the order of the
    // numbers, so entry 12 of the folder is p12.bmp. The tests rely on this to work out a
    // thumbnail's path from the page start. It holds for up to 100 pictures.
    explicit PictureFolder(int count)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(dir.filePath(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'))), 16, 12, Qt::blue);
    }
    // Deletes the pictures when it is destroyed. The tests create it before the program, so it
    // outlives the program that shows them.
    QTemporaryDir dir;
};

// A name missing from the table gives Key_unknown, so a misspelt key in a data row is still sent
// but moves nothing.
Qt::Key keyNamed(const QString &name)
{
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("PgDn"), Qt::Key_PageDown}, {QStringLiteral("PgUp"), Qt::Key_PageUp},
        {QStringLiteral("Home"), Qt::Key_Home},     {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
    };
    return keys.value(name, Qt::Key_unknown);
}

// Presses each key of the blank-separated list where Qt delivers it: to the
// control that has the keyboard focus, else to the window.
void press(frmMain &F1, const QString &keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QString &name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The target is looked up again for each key because the key before may have moved the
        // focus: in "Right Down" the first goes to the window and the second to the thumbnail just
        // reached. focusWidget is the window's own record of its focused child, so this works even
        // while the window is not active.
        QWidget *target = F1.focusWidget() ? F1.focusWidget() : &F1;
        QTest::keyClick(target, keyNamed(name), modifiers);
    }
}

// The slot whose thumbnail has the focus, -1 when none has.
int focusedSlot(frmMain &F1)
{
    // Uses the same record as press, so the answer does not depend on the window being active.
    for (int i = 0; i < frmMain::SlotCount; ++i) {
        if (F1.focusWidget() == F1.ExImage1[i])
            return i;
    }
    return -1;
}

} // namespace

// The keys of the main window: Page Up/Page Down and Home/End turn pages,
// the arrow keys move between the thumbnails; a key the focused control
// uses stays with it.
class tst_MainKeys : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so that every program starts with an empty current folder.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void pageKeys_data()
    {
        // All rows show 30 pictures. With 12 slots the pages start at 0, 12 and 24, which makes
        // three pages; with 24 slots they start at 0 and 24, which makes two. The page caption
        // carries a leading blank.
        QTest::addColumn<int>("pageSlots");
        QTest::addColumn<QString>("focus"); // the control focused first, "" for none
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("pageStart");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("steps"); // sounds of a page step; -1: the control's own
        QTest::newRow("Page Down") << 12 << ""
                                   << "PgDn" << 12 << " 2" << 1;
        QTest::newRow("Page Down twice") << 12 << ""
                                         << "PgDn PgDn" << 24 << " 3" << 2;
        // The third press has no page left to turn to, but its sound is still played: the start
        // stays at 24 while three steps are heard.
        QTest::newRow("Page Down beyond the last") << 12 << ""
                                                   << "PgDn PgDn PgDn" << 24 << " 3" << 3;
        QTest::newRow("Page Up") << 12 << ""
                                 << "PgDn PgDn PgUp" << 12 << " 2" << 3;
        // The same at the other end: nothing turns, one sound.
        QTest::newRow("Page Up on the first") << 12 << ""
                                              << "PgUp" << 0 << " 1" << 1;
        QTest::newRow("End") << 12 << ""
                             << "End" << 24 << " 3" << 1;
        QTest::newRow("End, 24 slots") << 24 << ""
                                       << "End" << 24 << " 2" << 1;
        QTest::newRow("Home") << 12 << ""
                              << "End Home" << 0 << " 1" << 2;
        QTest::newRow("Home from the middle") << 12 << ""
                                              << "PgDn Home" << 0 << " 1" << 2;
        // End goes to 24 and Page Up back to 12, so a focused thumbnail lets the page keys
        // through.
        QTest::newRow("from a thumbnail") << 12 << "ExImage1"
                                          << "End PgUp" << 12 << " 2" << 2;
        QTest::newRow("from a button") << 12 << "ComReDo"
                                       << "PgDn End" << 24 << " 3" << 2;
        // A one-line text box has no use for Page Up/Page Down.
        QTest::newRow("name box: Page Down turns") << 12 << "ImageName"
                                                   << "PgDn" << 12 << " 2" << 1;
        // No sound is expected, which shows that the keys did not reach the page turning, even
        // with an unchanged page.
        QTest::newRow("name box: Home and End stay in it") << 12 << "ImageName"
                                                           << "End Home" << 0 << " 1" << 0;
        // The list may play sounds of its own as its selection moves, so the number of sounds is
        // left unchecked here.
        QTest::newRow("file list: all stay in it") << 12 << "File1"
                                                   << "PgDn End Home PgUp" << 0 << " 1" << -1;
    }

    void pageKeys()
    {
        QFETCH(int, pageSlots);
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(int, pageStart);
        QFETCH(QString, page);
        QFETCH(int, steps);
        PictureFolder folder(30);
        TestHome home;
        // The settings are stored before the program starts, so that it comes up on this folder
        // with this number of slots.
        home.store(QStringLiteral("Dir"), folder.dir.path());
        home.store(QStringLiteral("ImageBoxN"), NumberText::Str(pageSlots));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        if (!focus.isEmpty()) {
            QWidget *control = F1.findChild<QWidget *>(focus);
            QVERIFY(control != nullptr);
            control->setFocus(Qt::OtherFocusReason);
            // If the control refused the focus, press would send the keys elsewhere and the row
            // would prove nothing about it.
            QCOMPARE(F1.focusWidget(), control);
        }
        // Starting may already have played this effect, so only the increase is compared.
        const qsizetype before = program.sound.played.count(QStringLiteral("EFFECT7.WAV"));
        press(F1, keys);
        QCOMPARE(program.app().S.PageStart, pageStart);
        QCOMPARE(F1.LabPage->Caption(), page);
        // The first thumbnail's path shows that the pictures were really changed, not just the
        // numbers: page start 12 must show p12.bmp and page start 0 p00.bmp.
        QCOMPARE(F1.ExImage1[0]->ToolTipText(),
                 QDir(folder.dir.path()).filePath(QStringLiteral("p%1.bmp").arg(pageStart, 2, 10, QLatin1Char('0'))));
        if (steps >= 0)
            QCOMPARE(program.sound.played.count(QStringLiteral("EFFECT7.WAV")) - before, steps);
        QVERIFY(program.messages.texts().isEmpty());
    }

    // While the page buttons are out of use (a slide show runs), the keys
    // turn nothing either; keys with Ctrl or Shift are left alone.
    void keysFollowThePageButtons_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("buttonsEnabled");
        QTest::addColumn<int>("modifiers");
        // Acted on, these two keys would end at page start 24, so a start of 0 afterwards shows
        // that both were ignored.
        QTest::newRow("buttons out of use") << "PgDn End" << false << int(Qt::NoModifier);
        QTest::newRow("with Ctrl") << "PgDn End" << true << int(Qt::ControlModifier);
        QTest::newRow("with Shift") << "PgDn End" << true << int(Qt::ShiftModifier);
    }

    void keysFollowThePageButtons()
    {
        QFETCH(QString, keys);
        QFETCH(bool, buttonsEnabled);
        QFETCH(int, modifiers);
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // Puts the buttons in the state of a running slide show without having to run one.
        EnableMainButtons(program.app(), buttonsEnabled);
        // Counts all sounds rather than the page effect alone, because an ignored key must be
        // silent altogether.
        const qsizetype before = program.sound.played.size();
        press(F1, keys, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(program.app().S.PageStart, 0);
        QCOMPARE(program.sound.played.size(), before);
    }

    // A page turned by a key re-points the open picture window at the new
    // page's first entry, as the page buttons do.
    void pictureWindowFollows_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("fullIndex");
        // The expected index equals the start of the page reached: 12 after one page, 24 on the
        // last and 0 on the first.
        QTest::newRow("Page Down") << "PgDn" << 12;
        QTest::newRow("End") << "End" << 24;
        QTest::newRow("Home") << "End Home" << 0;
    }

    void pictureWindowFollows()
    {
        QFETCH(QString, keys);
        QFETCH(int, fullIndex);
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QTest::mouseClick(F1.PutFullWindow, Qt::LeftButton);
        QVERIFY(program.app().S.FullWindowOn);
        // The click may have left the focus on the switch. Moving it to the window itself makes
        // the keys arrive there.
        F1.setFocus(Qt::OtherFocusReason);
        press(F1, keys);
        // FullIndex counts through the whole folder and FullSlot within the page, so entry 12 on
        // the page starting at 12 is slot 0.
        QCOMPARE(program.app().S.FullIndex, fullIndex);
        QCOMPARE(program.app().S.FullSlot, 0);
    }

    void arrowKeys_data()
    {
        // Slots are numbered down the columns, six to a column, so Right adds 6 and Down adds 1.
        // Twelve slots make two columns, 0 to 5 and 6 to 11.
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("from"); // -1: the window itself has the focus
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("to");
        QTest::newRow("from the window to the first") << 30 << -1 << "Right" << 0;
        QTest::newRow("right: the next column") << 30 << 0 << "Right" << 6;
        QTest::newRow("down: the next row") << 30 << 0 << "Down" << 1;
        // Passes through slots 6, 7 and 1 and back to 0, using each direction once.
        QTest::newRow("around a square") << 30 << 0 << "Right Down Left Up" << 0;
        // Slot 6 heads the second column. Simply subtracting 1 would jump to slot 5, the foot of
        // the first.
        QTest::newRow("up at the top") << 30 << 6 << "Up" << 6;
        QTest::newRow("left at the left") << 30 << 3 << "Left" << 3;
        // Slot 5 ends the first column. Simply adding 1 would jump to the head of the second.
        QTest::newRow("down at the bottom") << 30 << 5 << "Down" << 5;
        // Slot 8 lies in the last column; 8 + 6 = 14 is beyond the twelve slots.
        QTest::newRow("right at the right, 12 slots") << 30 << 8 << "Right" << 8;
        // Eight files fill slots 0 to 7, so slot 8, to the right of slot 2, is empty although it
        // exists.
        QTest::newRow("not onto an empty slot") << 8 << 2 << "Right" << 2;
        // The first Down reaches slot 7, the last one filled, and the second stays there.
        QTest::newRow("down to the last filled") << 8 << 6 << "Down Down" << 7;
    }

    void arrowKeys()
    {
        QFETCH(int, files);
        QFETCH(int, from);
        QFETCH(QString, keys);
        QFETCH(int, to);
        PictureFolder folder(files);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // The cast gives both branches the same pointer type, which the conditional needs.
        QWidget *start = from < 0 ? static_cast<QWidget *>(&F1) : F1.ExImage1[from];
        start->setFocus(Qt::OtherFocusReason);
        press(F1, keys);
        QCOMPARE(focusedSlot(F1), to);
        // Stopping at an edge must not turn the page instead.
        QCOMPARE(program.app().S.PageStart, 0);
    }

    // In a name box the arrows move the cursor, not the focus.
    void arrowsStayInANameBox()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        F1.ImageName[0]->setFocus(Qt::OtherFocusReason);
        // Starts from a known position, so that two presses of Right must end at 2. Down has no
        // line to go to in the box and must neither move the cursor nor take the focus away.
        F1.ImageName[0]->setCursorPosition(0);
        press(F1, QStringLiteral("Right Right Down"));
        QCOMPARE(F1.focusWidget(), F1.ImageName[0]);
        QCOMPARE(F1.ImageName[0]->cursorPosition(), 2);
    }

    // The thumbnail that has the focus shows a frame in the highlight
    // colour along its edge, over its picture; the others show none.
    void theFocusedThumbnailIsFramed()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // The window has to be active here, unlike in the other tests: hasFocus is false for a
        // control of an inactive window.
        F1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&F1));
        F1.setFocus(Qt::OtherFocusReason);
        // Right goes from the window to slot 0 and Down on to slot 1, so slot 0 has had the focus
        // and lost it again.
        press(F1, QStringLiteral("Right Down"));
        QVERIFY(F1.ExImage1[1]->hasFocus());
        const QColor highlight = F1.ExImage1[1]->palette().color(QPalette::Highlight);
        // Slot 0 is looked at too, to show that its frame went away with the focus.
        for (int slot : {0, 1}) {
            const QImage shown = F1.ExImage1[slot]->grab().toImage();
            // One pixel below the top edge and halfway along it, where the frame runs.
            const QPoint middleOfTop(shown.width() / 2, 1);
            // Checks both directions in one line: the colour must be there for slot 1 and must not
            // be there for slot 0.
            QCOMPARE(shown.pixelColor(middleOfTop) == highlight, slot == 1);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_MainKeys)
#include "tst_MainKeys.moc"
