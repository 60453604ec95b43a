// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmQuick.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

// Drives My List through clicks on its switches and direct calls of its drop and drag handlers,
// then checks the state, the entries and what the thumbnails show. CheMyList opens and closes the
// list, CheMyListMode changes between collecting entries and showing their pictures, and
// ComMyListExit closes it. MyListProgram writes the pictures and settings first and then starts
// the program, and the tests check started before using it. File names are the same in both
// folders, so only the path or the picture width tells which folder a picture came from.
QString nameOf(int i)
{
    return QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
}

// A program showing a folder of generated pictures, with My List holding
// pictures of another folder as stored before the start. Picture i is
// (10 + i) × 8 pixels in both folders, so the picture window's width tells
// which is shown.
struct MyListProgram
{
    // Pictures and settings must all be in place before Start, which loads the list from them. The
    // list is stored as its length under Count and one full path per entry, under the entry's
    // number as text. A length of 0 gives an empty list.
    MyListProgram(int folderFiles, int listFiles, int pageSlots = 12)
        : program(home)
    {
        for (int i = 0; i < folderFiles; ++i)
            WritePicture(folder.filePath(nameOf(i)), 10 + i, 8);
        for (int i = 0; i < listFiles; ++i)
            WritePicture(listed.filePath(nameOf(i)), 10 + i, 8);
        home.store(QStringLiteral("Dir"), folder.path());
        home.store(QStringLiteral("ImageBoxN"), NumberText::Str(pageSlots));
        home.store(QStringLiteral("Count"), QString::number(listFiles));
        for (int i = 0; i < listFiles; ++i)
            home.store(NumberText::Str(i), listed.filePath(nameOf(i)));
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    frmMyList &F() { return program.app().MyList(); }
    AppState &S() { return program.app().S; }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Stands in for a drag with the mouse: the handler receives the control the drag came from,
    // which decides what is registered.
    void drop(QObject *source)
    {
        program.Run("List1_DragDrop", [this, source] { F().List1_DragDrop(source); });
    }
    // Names are compared with regard to case, so cat.bmp and Cat.bmp can be chosen apart. If the
    // name is not listed, the selection stays as it was.
    void selectFile(const QString &name)
    {
        for (int i = 0; i < F1().File1->ListCount(); ++i) {
            if (F1().File1->List(i) == name)
                F1().File1->SetListIndex(i);
        }
    }
    // Gives the entries in the order shown, so a comparison checks the sorting as well.
    QStringList entries()
    {
        QStringList all;
        for (int i = 0; i < F().List1->ListCount(); ++i)
            all << F().List1->List(i);
        return all;
    }

    // Members are destroyed from the last to the first: the program goes before its settings, and
    // both before the picture folders. Moving program up would also have it constructed from a
    // home not yet built.
    QTemporaryDir folder;
    QTemporaryDir listed;
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// My List: its three states, registering and deleting entries, its pictures
// as the thumbnail source, and the list across a restart.
class tst_MyList : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and data row, giving it an empty current folder.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void states_data()
    {
        QTest::addColumn<QStringList>("actions");
        // 0 stands for the folder as source with the list closed, 1 for collecting and 2 for
        // showing the list's pictures.
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<int>("myList");
        // This is the value of CheMyListMode, which can stay at 1 while the list is closed, so it
        // is checked apart from the source.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("folderListsEnabled");
        QTest::addColumn<bool>("quickEnabled");
        QTest::addColumn<int>("dragSwitch");
        QTest::addColumn<bool>("listOnShow");
        // The folder holds 3 pictures, My List 2 of another folder.
        QTest::newRow("closed → collect")
            << QStringList{"CheMyList"} << 1 << 1 << 0 << true << true << true << 1 << false;
        QTest::newRow("collect → picture")
            << QStringList{"CheMyList", "CheMyListMode"} << 2 << 1 << 1 << true << false << false << 1 << true;
        // Going back to collecting has to undo what picture mode took away: the folder lists and
        // the quick list are usable again.
        QTest::newRow("picture → collect") << QStringList{"CheMyList", "CheMyListMode", "CheMyListMode"} << 1 << 1 << 0
                                           << true << true << true << 1 << false;
        // EXIT sets the mode switch back to 0 as well as closing the list.
        QTest::newRow("picture → closed by EXIT") << QStringList{"CheMyList", "CheMyListMode", "ComMyListExit"} << 0
                                                  << 0 << 0 << false << true << true << 0 << false;
        // Closing by CheMyList leaves the mode switch at 1, unlike EXIT. The two reopening rows
        // below show what follows from that.
        QTest::newRow("picture → closed by the switch") << QStringList{"CheMyList", "CheMyListMode", "CheMyList"} << 0
                                                        << 0 << 1 << false << true << true << 0 << false;
        // The mode kept at 1 leads straight back into picture mode. CheMode stays 0, unlike in the
        // first picture row: closing cleared it, and this way of opening does not set it again.
        QTest::newRow("reopened after the switch: picture")
            << QStringList{"CheMyList", "CheMyListMode", "CheMyList", "CheMyList"} << 2 << 1 << 1 << true << false
            << false << 0 << true;
        // EXIT cleared the mode, so the list opens for collecting, and CheMode is 1 again.
        QTest::newRow("reopened after EXIT: collect")
            << QStringList{"CheMyList", "CheMyListMode", "ComMyListExit", "CheMyList"} << 1 << 1 << 0 << true << true
            << true << 1 << false;
        QTest::newRow("collect → closed by EXIT")
            << QStringList{"CheMyList", "ComMyListExit"} << 0 << 0 << 0 << false << true << true << 0 << false;
        QTest::newRow("collect → closed by the switch")
            << QStringList{"CheMyList", "CheMyList"} << 0 << 0 << 0 << false << true << true << 0 << false;
    }

    void states()
    {
        QFETCH(QStringList, actions);
        MyListProgram p(3, 2);
        QVERIFY(p.started);
        // Plays the actions in order, each as a real click. A name other than the two tested for
        // counts as ComMyListExit.
        for (const QString &action : actions) {
            if (action == QLatin1String("CheMyList"))
                p.click(p.F1().CheMyList);
            else if (action == QLatin1String("CheMyListMode"))
                p.click(p.F().CheMyListMode);
            else
                p.click(p.F().ComMyListExit);
        }
        QFETCH(int, sourceMode);
        QFETCH(int, myList);
        QFETCH(int, mode);
        QFETCH(bool, shown);
        QFETCH(bool, folderListsEnabled);
        QFETCH(bool, quickEnabled);
        QFETCH(int, dragSwitch);
        QFETCH(bool, listOnShow);
        QCOMPARE(int(p.S().SourceMode), sourceMode);
        QCOMPARE(p.F1().CheMyList->Value(), myList);
        QCOMPARE(p.F().CheMyListMode->Value(), mode);
        QCOMPARE(!p.F().isHidden(), shown);
        // The casts give the three controls one pointer type, so that they fit into one list.
        for (QWidget *list : {static_cast<QWidget *>(p.F1().Drive1), static_cast<QWidget *>(p.F1().Dir1),
                              static_cast<QWidget *>(p.F1().File1)})
            QCOMPARE(list->isEnabled(), folderListsEnabled);
        if (!folderListsEnabled)
            QCOMPARE(p.F1().Dir1->BackColor(), 0x80000000u);
        QCOMPARE(p.program.app().Quick().List1->isEnabled(), quickEnabled);
        // The quick list changes its background together with its use, so an enabled list in the
        // colour of a disabled one would fail here.
        QCOMPARE(p.program.app().Quick().List1->BackColor(), quickEnabled ? 0x80000018u : 0x80000000u);
        QCOMPARE(p.F1().CheMode->Value(), dragSwitch);
        // What the thumbnails show: the list's pictures, with name boxes that
        // cannot be edited, or the folder's.
        const QTemporaryDir &source = listOnShow ? p.listed : p.folder;
        // The path is the telling check, because p00.bmp exists in both folders and the name box
        // alone would read the same.
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), source.filePath(nameOf(0)));
        QCOMPARE(p.F1().ImageName[0]->Text(), nameOf(0));
        QCOMPARE(p.F1().ImageName[0]->isEnabled(), !listOnShow);
        // Slot 2 separates the sources once more: the folder's third picture fills it, while the
        // list has two entries and must leave it empty.
        QCOMPARE(p.F1().ExImage1[2]->ToolTipText(), listOnShow ? QString() : p.folder.filePath(nameOf(2)));
        QCOMPARE(p.F1().lblFileMax->Caption(), listOnShow ? QStringLiteral("ﾌｧｲﾙ数= 2") : QStringLiteral("ﾌｧｲﾙ数= 3"));
        QVERIFY(!p.program.ended());
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void switchTooltips()
    {
        MyListProgram p(3, 2);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        QCOMPARE(p.F1().CheMyList->ToolTipText(), QStringLiteral("ピクチャーをDrag & Dropできます"));
        QCOMPARE(p.F().CheMyListMode->ToolTipText(), QStringLiteral("ピクチャーをDrag & Dropできます"));
        p.click(p.F().CheMyListMode);
        QCOMPARE(p.F1().CheMyList->ToolTipText(), QStringLiteral("ﾏｲﾘｽﾄﾋﾟｸﾁｬｰ表示ﾓｰﾄﾞ"));
        QCOMPARE(p.F().CheMyListMode->ToolTipText(), QStringLiteral("ﾏｲﾘｽﾄﾋﾟｸﾁｬｰ表示ﾓｰﾄﾞ"));
        // While the list's pictures are on show, the main window's delete button is out of use.
        QVERIFY(!p.F1().ComDelete->isEnabled());
        p.click(p.F().CheMyListMode);
        // On the way back only the tooltip of CheMyListMode changes. The one on the main window
        // keeps the picture-mode text.
        QCOMPARE(p.F1().CheMyList->ToolTipText(), QStringLiteral("ﾏｲﾘｽﾄﾋﾟｸﾁｬｰ表示ﾓｰﾄﾞ"));
        QCOMPARE(p.F().CheMyListMode->ToolTipText(), QStringLiteral("ピクチャーをDrag & Dropできます"));
        QCOMPARE(p.program.sound.played.count(QStringLiteral("EFFECT6.WAV")), 2);
    }

    void positionStoredWithItsBlank()
    {
        MyListProgram p(1, 0);
        QVERIFY(p.started);
        // Stored after the start but before the window is first opened, so the values can take
        // effect only if opening the list reads them.
        p.home.store(QStringLiteral("frmMyListTop"), QStringLiteral(" 2000"));
        p.home.store(QStringLiteral("frmMyListLeft"), QStringLiteral(" 3000"));
        p.click(p.F1().CheMyList);
        QCOMPARE(p.F().Top(), 2000);
        QCOMPARE(p.F().Left(), 3000);
        // The text is kept with its leading blank, although the position was read from it as a
        // number.
        QCOMPARE(p.S().frmMyListTop, QStringLiteral(" 2000"));
        // Only the top is moved. On closing, the new top must be written with a leading blank in
        // front and the left must come out as it went in.
        p.F().SetTop(1500);
        p.click(p.F().ComMyListExit);
        QCOMPARE(p.home.stored(QStringLiteral("frmMyListTop")), QStringLiteral(" 1500"));
        QCOMPARE(p.home.stored(QStringLiteral("frmMyListLeft")), QStringLiteral(" 3000"));
        QVERIFY(p.F().isHidden());
    }

    void registerFromFileListAndThumbnail()
    {
        MyListProgram p(3, 0);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 0"));
        // An empty list has nothing to delete and no pictures to show, so both controls start out
        // of use.
        QVERIFY(!p.F().ComDel->isEnabled());
        QVERIFY(!p.F().CheMyListMode->isEnabled());
        p.program.sound.played.clear();
        // A drop from the file list registers the selected file, so one has to be selected first.
        p.selectFile(nameOf(1));
        p.drop(p.F1().File1);
        QCOMPARE(p.entries(), QStringList{p.folder.filePath(nameOf(1))});
        // A drop from a thumbnail registers the file of that slot, whatever the file list has
        // selected: slot 2 gives p02.bmp although p01.bmp is selected.
        p.drop(p.F1().ExImage1[2]);
        QCOMPARE(p.entries(), (QStringList{p.folder.filePath(nameOf(1)), p.folder.filePath(nameOf(2))}));
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT1.WAV", "EFFECT1.WAV"}));
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
        // With entries in the list, both controls come into use without reopening it.
        QVERIFY(p.F().ComDel->isEnabled());
        QVERIFY(p.F().CheMyListMode->isEnabled());
        // Registering neither reloads the page nor changes the editor's file.
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), p.folder.filePath(nameOf(0)));
        QVERIFY(p.S().ShellFile.isEmpty());
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void duplicatesAreRefused_data()
    {
        QTest::addColumn<bool>("fromThumbnail");
        QTest::newRow("file list") << false;
        QTest::newRow("thumbnail") << true;
    }

    void duplicatesAreRefused()
    {
        QFETCH(bool, fromThumbnail);
        MyListProgram p(3, 0);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        // Needed for the file-list row; the thumbnail row takes its file from slot 0, which is the
        // same picture.
        p.selectFile(nameOf(0));
        QObject *source = fromThumbnail ? static_cast<QObject *>(p.F1().ExImage1[0]) : p.F1().File1;
        // The first drop registers the file. Its sound is cleared, so that what is checked below
        // belongs to the refused second drop.
        p.drop(source);
        p.program.sound.played.clear();
        p.drop(source);
        // The refused drop must leave the single entry as it was, neither doubled nor removed.
        QCOMPARE(p.entries(), QStringList{p.folder.filePath(nameOf(0))});
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT8.WAV"});
        QCOMPARE(p.program.messages.texts(), QStringList{QStringLiteral("既に同名のﾌｧｲﾙが存在します。")});
        QCOMPARE(p.program.messages.shown[0].title, QStringLiteral("二重登録"));
        QCOMPARE(p.program.messages.shown[0].buttons, Msg::OKOnly);
        QCOMPARE(p.program.messages.shown[0].icon, Msg::NoIcon);
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 1"));
    }

    void namesDifferingInCaseAreTwoEntries()
    {
        MyListProgram p(0, 0);
        QVERIFY(p.started);
        // The program started on an empty folder. The three files come afterwards, and the refresh
        // below makes the file list show them. The two spellings are separate files only where the
        // file system regards case.
        WritePicture(p.folder.filePath(QStringLiteral("cat.bmp")), 8, 8);
        WritePicture(p.folder.filePath(QStringLiteral("Cat.bmp")), 8, 8);
        WritePicture(p.folder.filePath(QStringLiteral("bird.bmp")), 8, 8);
        p.F1().File1->Refresh();
        p.click(p.F1().CheMyList);
        // Registered in an order that is not the sorted one, and with the two spellings of cat
        // apart, so the result cannot come out right by mere appending.
        for (const char *name : {"cat.bmp", "bird.bmp", "Cat.bmp"}) {
            p.selectFile(QString::fromLatin1(name));
            p.drop(p.F1().File1);
        }
        QVERIFY(p.program.messages.shown.isEmpty());
        // Sorted without regard to case.
        QCOMPARE(p.entries(), (QStringList{p.folder.filePath("bird.bmp"), p.folder.filePath("Cat.bmp"),
                                           p.folder.filePath("cat.bmp")}));
    }

    void emptySlotIsRefusedWithTheEffectOnly()
    {
        MyListProgram p(3, 1);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.program.sound.played.clear();
        // Three pictures fill slots 0 to 2, so slot 5 has no file to register. The refusal sounds
        // like that of a duplicate but shows no message.
        p.drop(p.F1().ExImage1[5]);
        QCOMPARE(p.entries(), QStringList{p.listed.filePath(nameOf(0))});
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT8.WAV"});
        QVERIFY(p.program.messages.shown.isEmpty());
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 1"));
    }

    void deleteInPictureModeKeepsThePage()
    {
        MyListProgram p(1, 30);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.click(p.F().CheMyListMode);
        // With nothing scrolled, entry 4 is the one in slot 4.
        p.F().List1->SetSelected(4, true);
        p.program.sound.played.clear();
        p.click(p.F().ComDel);
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT2.WAV"});
        QCOMPARE(p.F().List1->ListCount(), 29);
        QCOMPARE(p.S().PageStart, 0);
        // PageEnd is one past the last entry of the page: 0 and 12 cover entries 0 to 11.
        QCOMPARE(p.S().PageEnd, 12);
        QCOMPARE(p.S().MyListTotal, 29);
        QCOMPARE(p.F1().lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 29"));
        // The entries behind the deleted one move up, so slot 4 now shows p05.bmp.
        QCOMPARE(p.F1().ExImage1[4]->ToolTipText(), p.listed.filePath(nameOf(5)));
        QTest::mouseClick(p.F1().ComRightB, Qt::LeftButton);
        QCOMPARE(p.F1().lblFileLength->Caption(), QStringLiteral(" 13～ 24"));
        // The second page still starts at index 12, but with p04.bmp gone that place is taken by
        // p13.bmp. The caption above counts from 1, hence 13 to 24.
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), p.listed.filePath(nameOf(13)));
    }

    void deleteTheLastEntry()
    {
        MyListProgram p(3, 1);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.click(p.F().CheMyListMode);
        // The picture window is opened so that the test can see it emptied along with the last
        // entry.
        p.click(p.F1().PutFullWindow);
        QVERIFY(p.S().FullWindowOn);
        p.F().List1->SetSelected(0, true);
        p.click(p.F().ComDel);
        QCOMPARE(p.F().List1->ListCount(), 0);
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), QString());
        QCOMPARE(p.F1().ImageName[0]->Text(), QString());
        QCOMPARE(p.F1().LabFIleNo->Caption(), QStringLiteral("<No File>"));
        // -1 means that no entry is on show, both in the list and on the page.
        QCOMPARE(p.S().FullIndex, -1);
        QCOMPARE(p.S().FullSlot, -1);
        QVERIFY(p.program.app().FullWindow().Picture1->Picture().isNull());
        QCOMPARE(p.F1().lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 0"));
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 0"));
        // The list is empty again, so both controls go back out of use as they are for a list that
        // never had entries.
        QVERIFY(!p.F().ComDel->isEnabled());
        QVERIFY(!p.F().CheMyListMode->isEnabled());
        QVERIFY(!p.program.ended());
    }

    void deleteOnTheLastPageStepsBackWithThePictureWindow()
    {
        // 25 entries at twelve to a page start pages at 0, 12 and 24, and the last page holds a
        // single entry.
        MyListProgram p(1, 25);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.click(p.F().CheMyListMode);
        QTest::mouseClick(p.F1().ComRightB, Qt::LeftButton);
        QTest::mouseClick(p.F1().ComRightB, Qt::LeftButton);
        QCOMPARE(p.S().PageStart, 24);
        p.click(p.F1().PutFullWindow);
        // Deletes the only entry of the last page. No page can start at 24 with 24 entries left,
        // so the one before it has to be shown.
        p.F().List1->SetSelected(24, true);
        p.click(p.F().ComDel);
        QCOMPARE(p.S().PageStart, 12);
        QCOMPARE(p.S().PageEnd, 24);
        // The window shows the first entry of the page on show and names it.
        QCOMPARE(p.S().FullIndex, 12);
        QCOMPARE(p.S().FullSlot, 0);
        // Picture i is 10 + i wide, so a width of 22 proves that entry 12 itself is displayed and
        // not merely recorded in FullIndex.
        QCOMPARE(p.program.app().FullWindow().Picture1->Picture().width(), 10 + 12);
        // The caption counts from 1: index 12 is the 13th of the 24 that remain.
        QCOMPARE(p.F1().LabFIleNo->Caption(), QStringLiteral(" 13/ 24"));
    }

    void deleteWithNothingSelected()
    {
        MyListProgram p(1, 2);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.program.sound.played.clear();
        // Emptied beforehand, so that the count can be back below only if the click wrote it anew,
        // even with nothing deleted.
        p.F().LabMyList->SetCaption(QString());
        p.click(p.F().ComDel);
        QVERIFY(p.program.sound.played.isEmpty());
        QCOMPARE(p.F().List1->ListCount(), 2);
        QCOMPARE(p.F().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
    }

    // Dragging the selection out: the selected entries' files, in list
    // order, each handed over with "EFFECT1.WAV" once the target asks.
    void dragOutOffersTheSelectedFiles()
    {
        MyListProgram p(1, 3);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        // With nothing selected there is no drag to start, which the handler says by returning
        // null.
        QVERIFY(p.F().List1_OLEStartDrag() == nullptr);
        // Entries 0 and 2 leave a gap, which shows that the selection is offered and not a range.
        p.F().List1->SetSelected(0, true);
        p.F().List1->SetSelected(2, true);
        p.program.sound.played.clear();
        // The test takes ownership of the returned data here, since no real drag is started that
        // would do so.
        const std::unique_ptr<QMimeData> data(p.F().List1_OLEStartDrag());
        QVERIFY(data);
        // Preparing the data must be silent; the effect belongs to the moment the target asks for
        // the files.
        QVERIFY(p.program.sound.played.isEmpty());
        const QList<QUrl> urls = data->urls();
        QCOMPARE(urls.size(), 2);
        QCOMPARE(urls[0].toLocalFile(), p.listed.filePath(nameOf(0)));
        QCOMPARE(urls[1].toLocalFile(), p.listed.filePath(nameOf(2)));
        // One effect for each of the two files, caused by the single request above.
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT1.WAV", "EFFECT1.WAV"}));
        // A target may ask more than once. The second request must not play the effects again.
        data->urls();
        QCOMPARE(p.program.sound.played.size(), 2);
    }

    void deleteInCollectModeLeavesTheFolderAlone()
    {
        MyListProgram p(30, 3);
        QVERIFY(p.started);
        // Moves to the second page before the list is opened, so that an unwanted reload or jump
        // to the first page would show.
        QTest::mouseClick(p.F1().ComRightB, Qt::LeftButton);
        p.click(p.F1().CheMyList);
        p.F().List1->SetSelected(1, true);
        p.click(p.F().ComDel);
        QCOMPARE(p.F().List1->ListCount(), 2);
        // The list went from 3 to 2 entries while these numbers still describe the 30 pictures of
        // the folder. Mixing up the two counts would show here.
        QCOMPARE(p.S().FileCount, 30);
        QCOMPARE(p.S().PageStart, 12);
        QCOMPARE(p.S().PageEnd, 24);
        QCOMPARE(p.S().TotalCount, 30);
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), p.folder.filePath(nameOf(12)));
        // Closing leaves the page where it was, and paging goes on.
        p.click(p.F().ComMyListExit);
        QCOMPARE(p.S().PageStart, 12);
        QTest::mouseClick(p.F1().ComRightB, Qt::LeftButton);
        // From 12 the next page starts at 24, which is possible only if the folder's total is
        // still in force.
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), p.folder.filePath(nameOf(24)));
    }

    void pictureModeStepsOverTheList()
    {
        // The list is longer than the folder, so stepping that used the folder's 2 pictures as its
        // limit could not reach entry 13.
        MyListProgram p(2, 14);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        p.click(p.F().CheMyListMode);
        p.click(p.F1().PutFullWindow);
        // A width of 10 is picture 0, the first entry.
        QCOMPARE(p.program.app().FullWindow().Picture1->Picture().width(), 10);
        // A left click shows the entry instead of marking it.
        p.program.Run("ExImage1_MouseUp", [&] { p.F1().ExImage1_MouseUp(3, 1, 0, 0, 0); });
        QCOMPARE(p.S().FullIndex, 3);
        // The name box keeps the colour of a filled slot, so the click did not mark it.
        QCOMPARE(p.F1().ImageName[3]->BackColor(), ColourNumber::Filled);
        // From entry 3 this goes to the last of the 14 entries, index 13. That lies on the page
        // starting at 12, in slot 1.
        p.click(p.F1().ComTop);
        QCOMPARE(p.S().FullIndex, 13);
        QCOMPARE(p.program.app().FullWindow().Picture1->Picture().width(), 10 + 13);
        QCOMPARE(p.F1().LabFIleNo->Caption(), QStringLiteral(" 14/ 14"));
        QCOMPARE(p.F1().ExImage1[1]->ToolTipText(), p.listed.filePath(nameOf(13)));
    }

    void missingFileKeepsItsPlace()
    {
        MyListProgram p(2, 3);
        QVERIFY(p.started);
        // Removed after the start, so the entry is already in the list when picture mode comes to
        // load its file.
        QVERIFY(QFile::remove(p.listed.filePath(nameOf(1))));
        p.click(p.F1().CheMyList);
        p.click(p.F().CheMyListMode);
        QVERIFY(!p.program.ended());
        QCOMPARE(p.F().List1->ListCount(), 3);
        // The entry keeps its slot, path and name without a picture. If it were skipped, p02.bmp
        // would move up into slot 1 and slots would no longer match list entries.
        QCOMPARE(p.F1().ExImage1[1]->ToolTipText(), p.listed.filePath(nameOf(1)));
        QCOMPARE(p.F1().ImageName[1]->Text(), nameOf(1));
        QCOMPARE(p.F1().ExImage1[2]->ToolTipText(), p.listed.filePath(nameOf(2)));
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void oddPathsSurviveARestart()
    {
        TestHome home;
        // In the list's order: sorted without regard to case.
        const QStringList stored = {QStringLiteral("/pics/a b.bmp"), QStringLiteral("/pics/two\nlines.bmp"),
                                    QStringLiteral("/pics/写真 ｶﾒﾗ.jpg")};
        home.store(QStringLiteral("Count"), QStringLiteral("3"));
        home.store(QStringLiteral("Count3"), QStringLiteral("3"));
        // The quick list entries are stored as the folder followed by the full path, so "/pics"
        // and "/pics/two\nlines.bmp" give the doubled "/pics/pics/two\nlines.bmp" expected below.
        // No pictures are written for these paths; only the text matters here.
        for (int i = 0; i < 3; ++i) {
            home.store(NumberText::Str(i), stored[i]);
            home.store(QStringLiteral("frmQuick") + NumberText::Str(i), QFileInfo(stored[i]).path() + stored[i]);
        }
        // The first run reads what the test stored and the second what the program wrote when the
        // first one ended, so damage done while saving shows up in the second.
        for (int run = 0; run < 2; ++run) {
            // Built inside the loop: each run is a new program on the same settings, and the
            // earlier one is gone before the next starts.
            ProgramFixture program(home);
            QVERIFY(program.Start());
            QStringList myList, quick;
            for (int i = 0; i < program.app().MyList().List1->ListCount(); ++i)
                myList << program.app().MyList().List1->List(i);
            for (int i = 0; i < program.app().Quick().List1->ListCount(); ++i)
                quick << program.app().Quick().List1->List(i);
            QCOMPARE(myList, stored);
            QCOMPARE(quick.size(), 3);
            QCOMPARE(quick[1], QStringLiteral("/pics/pics/two\nlines.bmp"));
            // Leaving by the exit handler is part of the test, since the next run and the final
            // check depend on what is stored by then.
            program.Run("ComExit", [&] { program.F1().ComExit_Click(); });
            QVERIFY(program.ended());
        }
        for (int i = 0; i < 3; ++i)
            QCOMPARE(home.stored(NumberText::Str(i)), stored[i]);
    }

    void registeredEntriesSurviveARestart()
    {
        MyListProgram p(3, 0);
        QVERIFY(p.started);
        p.click(p.F1().CheMyList);
        // Registered in reverse, slot 2 before slot 0. The restarted program must list them
        // sorted, p00.bmp first.
        p.drop(p.F1().ExImage1[2]);
        p.drop(p.F1().ExImage1[0]);
        p.program.Run("ComExit", [&] { p.F1().ComExit_Click(); });
        QVERIFY(p.program.ended());
        // A second program on the same settings stands for the restart. The first must have ended
        // by then, which is checked above.
        ProgramFixture again(p.home);
        QVERIFY(again.Start());
        QCOMPARE(again.app().MyList().List1->ListCount(), 2);
        QCOMPARE(again.app().MyList().List1->List(0), p.folder.filePath(nameOf(0)));
        QCOMPARE(again.app().MyList().List1->List(1), p.folder.filePath(nameOf(2)));
        // The list opens in collect mode with its count.
        QTest::mouseClick(again.F1().CheMyList, Qt::LeftButton);
        QCOMPARE(again.app().MyList().LabMyList->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
        QCOMPARE(int(again.app().S.SourceMode), int(ThumbnailSource::MyListCollect));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_MyList)
#include "tst_MyList.moc"
