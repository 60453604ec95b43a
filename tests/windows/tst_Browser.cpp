// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ProgressBar.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder of generated pictures p00.bmp, p01.bmp, …
struct PictureFolder
{
    // The body may use path() although dir is declared below, since all members are built before
    // the body runs.
    explicit PictureFolder(int count)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(path(i), 16, 12, Qt::blue);
    }
    // The number is padded to two digits, so 3 gives p03.bmp and the order by name equals the
    // order by number up to 99. The index of a file in the program's list is then the same as i.
    QString path(int i) const { return dir.filePath(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'))); }
    QString name(int i) const { return QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')); }
    // Deleted with the struct. The tests declare the folder before the program, so it is still
    // there while the program shuts down.
    QTemporaryDir dir;
};

} // namespace

// Paging, the page loader and the grid, through the whole program.
class tst_Browser : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test and each data row an empty current folder, so nothing the program leaves
    // there reaches the next run.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void paging_data()
    {
        QTest::addColumn<int>("pageSlots");
        QTest::addColumn<QString>("clicks"); // n = next page, p = previous page
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("page");
        // Index of the page's first file counted from 0, while the range text counts from 1: the
        // second page of 12 has index 12 and reads 13 to 24.
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("filled");
        QTest::newRow("12: first page") << 12 << ""
                                        << " 1～ 12"
                                        << " 1" << 0 << 12;
        QTest::newRow("12: second page") << 12 << "n"
                                         << " 13～ 24"
                                         << " 2" << 12 << 12;
        // Thirty files in pages of 12 make 12, 12 and 6, so the last page starts at index 24 and
        // fills six slots.
        QTest::newRow("12: last page") << 12 << "nn"
                                       << " 25～ 30"
                                       << " 3" << 24 << 6;
        // A third step forward has nowhere to go; the page stays as it was instead of running on
        // to an empty one.
        QTest::newRow("12: beyond the last") << 12 << "nnn"
                                             << " 25～ 30"
                                             << " 3" << 24 << 6;
        QTest::newRow("12: back one") << 12 << "nnp"
                                      << " 13～ 24"
                                      << " 2" << 12 << 12;
        QTest::newRow("12: back before the first") << 12 << "p"
                                                   << " 1～ 12"
                                                   << " 1" << 0 << 12;
        QTest::newRow("24: first page") << 24 << ""
                                        << " 1～ 24"
                                        << " 1" << 0 << 24;
        // With 24 slots the same 30 files need two pages, and the second again starts at index 24.
        QTest::newRow("24: last page") << 24 << "n"
                                       << " 25～ 30"
                                       << " 2" << 24 << 6;
        QTest::newRow("24: back") << 24 << "np"
                                  << " 1～ 24"
                                  << " 1" << 0 << 24;
    }
    void paging()
    {
        QFETCH(int, pageSlots);
        QFETCH(QString, clicks);
        QFETCH(QString, range);
        QFETCH(QString, page);
        QFETCH(int, firstIndex);
        QFETCH(int, filled);
        PictureFolder folder(30);
        TestHome home;
        // Settings go into the home before the program is started, because the start reads the
        // folder and the number of slots from there.
        home.store(QStringLiteral("Dir"), folder.dir.path());
        home.store(QStringLiteral("ImageBoxN"), NumberText::Str(pageSlots));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // An empty string means no click, which leaves the page that the start has loaded.
        for (const QChar c : clicks)
            QTest::mouseClick(c == QLatin1Char('n') ? F1.ComRightB : F1.ComLeftB, Qt::LeftButton);

        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 30"));
        QCOMPARE(F1.lblFileLength->Caption(), range);
        QCOMPARE(F1.LabPage->Caption(), page);
        for (int s = 0; s < pageSlots; ++s) {
            if (s < filled) {
                // Slot s shows file firstIndex + s. On the last page slot 5 is 24 + 5, so it must
                // show p29.bmp.
                QCOMPARE(F1.ExImage1[s]->ToolTipText(), folder.path(firstIndex + s));
                QCOMPARE(F1.ImageName[s]->Text(), folder.name(firstIndex + s));
                QCOMPARE(F1.ImageName[s]->BackColor(), ColourNumber::Filled);
                QVERIFY(F1.ImageName[s]->isEnabled());
                QCOMPARE(F1.ExImage1[s]->Picture(), folder.path(firstIndex + s));
            } else {
                // These slots held files of the page before. After two steps with 12 slots, slots
                // 6 to 11 showed p18 to p23, and all of that must be cleared when the last page
                // fills only six.
                QCOMPARE(F1.ExImage1[s]->ToolTipText(), QString());
                QCOMPARE(F1.ImageName[s]->Text(), QString());
                QCOMPARE(F1.ImageName[s]->BackColor(), ColourNumber::Empty);
            }
        }
        // Every click plays the step sound, whether or not it turns a page.
        QCOMPARE(program.sound.played.count(QStringLiteral("EFFECT7.WAV")), clicks.size());
        // The bar is back at zero once the page is loaded, and with no slot marked there is
        // nothing to delete.
        QCOMPARE(F1.ProgressBar1->Value(), 0);
        QVERIFY(!F1.ComDelete->isEnabled());
    }

    // Uses a mark as evidence: two clicks reach the third and last page, one slot is marked, and
    // the third click lands on the same page. Had the page been loaded again, the slot's colour
    // would be Filled and not Marked.
    void turnThatLandsOnSamePageLoadsNothing()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        // Mark a slot: a reload would clear the mark.
        program.Run("ExImage1_MouseUp", [&] { F1.ExImage1_MouseUp(0, 1, 0, 0, 0); });
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QCOMPARE(F1.ImageName[0]->BackColor(), ColourNumber::Marked);
    }

    void emptyFolder()
    {
        QTemporaryDir empty;
        TestHome home;
        home.store(QStringLiteral("Dir"), empty.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 0"));
        // Range and page both show zero here. The page text has no leading blank, unlike " 1" on a
        // filled page.
        QCOMPARE(F1.lblFileLength->Caption(), QStringLiteral(" 0～ 0"));
        QCOMPARE(F1.LabPage->Caption(), QStringLiteral("0"));
        for (int s = 0; s < 12; ++s)
            QCOMPARE(F1.ImageName[s]->BackColor(), ColourNumber::Empty);
        // A step forward in an empty folder must leave the page at zero too.
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QCOMPARE(F1.LabPage->Caption(), QStringLiteral("0"));
    }

    // The root path already ends in a separator, so joining it with another would give "//name".
    // DirSep is therefore empty for the root and "/" for other folders.
    void rootFolderHasNoDoubledSeparator()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        program.Run("Dir1", [&] { F1.Dir1->SetPath(QDir::rootPath()); });
        QCOMPARE(program.app().S.DirSep, QString());
        // Slots without a file have an empty tooltip and pass as well, so the test holds however
        // many pictures the root contains.
        for (int s = 0; s < 12; ++s)
            QVERIFY(!F1.ExImage1[s]->ToolTipText().startsWith(QLatin1String("//")));
        QTemporaryDir sub;
        // Leaving the root must bring the separator back; otherwise folder and file name would run
        // together.
        program.Run("Dir1", [&] { F1.Dir1->SetPath(sub.path()); });
        QCOMPARE(program.app().S.DirSep, QStringLiteral("/"));
    }

    // Three kinds of file in one folder, named so that a picture, a damaged picture and a sound
    // come into slots 0, 1 and 2 in that order.
    void wavDamagedAndSizeTooltips()
    {
        QTemporaryDir dir;
        WritePicture(dir.filePath(QStringLiteral("a.bmp")), 640, 480);
        // The name says picture but the body is mostly plain text, so the file is listed and then
        // fails to load.
        QFile damaged(dir.filePath(QStringLiteral("b.jpg")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\xff\xd8\xff\xe0 this is not really a jpeg");
        damaged.close();
        // The upper-case ending must be recognised as a sound, and the name box must keep it as
        // written.
        WriteWav(dir.filePath(QStringLiteral("c.WAV")));
        TestHome home;
        home.store(QStringLiteral("Dir"), dir.path());
        home.store(QStringLiteral("FileSizeFlg"), QStringLiteral(" 1"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // The first page loads before the size switch is read.
        QCOMPARE(F1.ImageName[0]->ToolTipText(), QString());
        // The start has already loaded this page once with the damaged file in it, so only the
        // difference counts.
        const int beepsBefore = program.sound.beeps;
        // Loads the page again, this time with the size switch in effect, so the name boxes get
        // their tooltips.
        QTest::mouseClick(F1.ComReDo, Qt::LeftButton);

        // The width is counted in fifteenths of a pixel: 640 pixels times 15 is 9600.
        QCOMPARE(F1.ExImage1[0]->ImageWidth(), 9600);
        QCOMPARE(F1.ImageName[0]->ToolTipText(),
                 NumberText::SizeText(QFileInfo(dir.filePath(QStringLiteral("a.bmp"))).size()));
        // A damaged picture: an empty thumbnail and a beep, but a filled slot.
        QCOMPARE(F1.ExImage1[1]->Picture(), QStringLiteral("(なし)"));
        QCOMPARE(program.sound.beeps, beepsBefore + 1);
        // The file can still be picked although it has no thumbnail: its slot keeps path, name and
        // the filled colour.
        QCOMPARE(F1.ExImage1[1]->ToolTipText(), dir.filePath(QStringLiteral("b.jpg")));
        QCOMPARE(F1.ImageName[1]->Text(), QStringLiteral("b.jpg"));
        QCOMPARE(F1.ImageName[1]->BackColor(), ColourNumber::Filled);
        // A WAV file: the sound picture, its path and its name.
        QCOMPARE(F1.ExImage1[2]->ToolTipText(), dir.filePath(QStringLiteral("c.WAV")));
        QCOMPARE(F1.ImageName[2]->Text(), QStringLiteral("c.WAV"));
        QVERIFY(!F1.ExImage1[2]->ShownImage().isNull());
    }

    void fileDeletedBeforeItsSizeIsRead()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        // Makes the loader ask for the size of each file, which is the step where a deleted file
        // is noticed. It is set after the start, so the first page loads without it.
        program.app().S.FileSizeFlg = true;
        frmMain &F1 = program.F1();
        // File 13 is the second one on the second page. The program still lists it, as it has not
        // read the folder again since the start.
        QVERIFY(QFile::remove(folder.path(13)));
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);

        // One message for the whole page; the loader must not go on and complain about further
        // slots.
        QCOMPARE(program.messages.texts(), QStringList{QStringLiteral("ﾌｧｲﾙが削除されました!")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("File Not Find"));
        QVERIFY(program.sound.played.contains(QStringLiteral("EFFECT8.WAV")));
        // The folder is read again and its first page loaded.
        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 29"));
        QCOMPARE(program.app().S.PageStart, 0);
        QCOMPARE(F1.ExImage1[0]->ToolTipText(), folder.path(0));
        // p00 to p11 all come before the deleted file, so the first page looks the same as before
        // although the list is one shorter.
        QCOMPARE(F1.ExImage1[11]->ToolTipText(), folder.path(11));
    }

    void gridSwitch()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // Two steps lead to the last page first, so that the return to the first page after the
        // switch can be seen.
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);

        QTest::mouseClick(F1.CheSize, Qt::LeftButton);
        QCOMPARE(program.app().S.ImageBoxN, 24);
        QCOMPARE(F1.Width(), 6910);
        // Tops of the six rows, 983 apart. Both added columns use the same rows.
        const int tops[] = {0, 983, 1966, 2949, 3932, 4915};
        for (int i = 12; i < 24; ++i) {
            // Slots 12 to 17 form the left added column and 18 to 23 the right one. Slot 20 is in
            // row (20 - 12) % 6 = 2, so it sits at left 5640 and top 1966, with its name box at
            // 1966 + 720 = 2686.
            QCOMPARE(F1.ExImage1[i]->Left(), i < 18 ? 4440 : 5640);
            QCOMPARE(F1.ExImage1[i]->Top(), tops[(i - 12) % 6]);
            QCOMPARE(F1.ImageName[i]->Top(), tops[(i - 12) % 6] + 720);
            QVERIFY(F1.ExImage1[i]->Visible());
            QVERIFY(F1.ImageName[i]->Visible());
        }
        // A switch returns to the first page.
        QCOMPARE(F1.lblFileLength->Caption(), QStringLiteral(" 1～ 24"));
        QCOMPARE(F1.ExImage1[23]->ToolTipText(), folder.path(23));
        QVERIFY(program.sound.played.contains(QStringLiteral("EFFECT6.WAV")));

        QTest::mouseClick(F1.CheSize, Qt::LeftButton);
        QCOMPARE(program.app().S.ImageBoxN, 12);
        // The window narrows again from 6910 to the width for 12 slots.
        QCOMPARE(F1.Width(), 4500);
        for (int i = 12; i < 24; ++i) {
            // The added slots are hidden and not destroyed: all twelve pictures go back to one
            // common left position and all twelve name boxes to one common top, so the next switch
            // has to place them again.
            QVERIFY(!F1.ExImage1[i]->Visible());
            QCOMPARE(F1.ExImage1[i]->Left(), 3360);
            QCOMPARE(F1.ImageName[i]->Top(), 4920);
        }
        // Switching back also starts from the first page, as switching to 24 did.
        QCOMPARE(F1.lblFileLength->Caption(), QStringLiteral(" 1～ 12"));
    }

    void folderChangeResetsPaging()
    {
        PictureFolder first(30);
        PictureFolder second(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), first.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // Moves to index 12 in the first folder, so there is a position that could wrongly be
        // carried over.
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        program.Run("Dir1", [&] { F1.Dir1->SetPath(second.dir.path()); });
        QCOMPARE(F1.Caption(), second.dir.path());
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        // One step in the new folder must lead to index 12. With the old position kept, it would
        // have led to 24.
        QCOMPARE(F1.ExImage1[0]->ToolTipText(), second.path(12));
    }

    void startShowsThumbnails()
    {
        PictureFolder folder(3);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // The generated pictures are 16 pixels wide, and at 15 units per pixel the thumbnail
        // reports 240.
        QCOMPARE(F1.ExImage1[0]->ImageWidth(), 16 * 15);
        QVERIFY(!F1.ExImage1[0]->ShownImage().isNull());
        QCOMPARE(F1.Caption(), folder.dir.path());
    }

    void enterRefreshes()
    {
        PictureFolder folder(3);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // Written after the start, so the program does not know of it until the folder is read
        // again.
        WritePicture(folder.path(3), 8, 8);
        F1.activateWindow();
        // The key press waits for the window to be active, as keyboard handling can depend on
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&F1));
        // Enter in a name box reads the folder again; the count going from 3 to 4 is the proof.
        QTest::keyClick(F1.ImageName[0], Qt::Key_Return);
        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 4"));
    }

    void driveWithoutDiskPromptsUntilCancel()
    {
        // A folder stands in for a removable drive; removing it takes the
        // disk out.
        QTemporaryDir drive;
        const QString driveRoot = drive.path();
        TestHome home;
        ProgramFixture program(home);
        program.platform().drives = [driveRoot] { return QStringList{QDir::rootPath(), driveRoot}; };
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        // Only now does the folder go, after the start has listed it as a drive.
        QVERIFY(drive.remove());
        // Two answers are queued because OK tries the drive again. It still fails, the same prompt
        // comes a second time, and Cancel ends the loop, hence two equal texts below.
        program.messages.Answer(Msg::OK);
        program.messages.Answer(Msg::Cancel);
        // Sends the signal that a user's choice would send, with the entry looked up by its path
        // and not by a fixed position.
        emit F1.Drive1->activated(F1.Drive1->findData(driveRoot));

        const QString prompt = driveRoot + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい");
        QCOMPARE(program.messages.texts(), (QStringList{prompt, prompt}));
        QCOMPARE(program.messages.shown[0].buttons, Msg::OKCancel);
        // Only the start of the title is fixed here; what follows it is left open.
        QVERIFY(program.messages.shown[0].title.startsWith(QStringLiteral("ｴﾗ-= ")));
        // Cancel goes back to the start-up drive's root.
        QCOMPARE(F1.Dir1->Path(), program.app().S.CurrentDir);
        QCOMPARE(F1.Drive1->Drive(), program.app().S.CurrentDir);
        QVERIFY(!program.ended());
    }

    // Goes one step further than the deleted file: the whole folder is missing, so reading it
    // again cannot help and the program has to fall back to the start-up drive.
    void folderGoneWhileLoading()
    {
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        // As in the test of the deleted file, the size switch makes the loader touch each file and
        // so notice that it is gone.
        program.app().S.FileSizeFlg = true;
        frmMain &F1 = program.F1();
        QVERIFY(folder.dir.remove());
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        // Exactly one message, and it speaks of the folder; the message about a deleted file must
        // not appear next to it.
        QCOMPARE(program.messages.texts(),
                 QStringList{QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりませんので、無効にしました。")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("Folder Not Find"));
        // The start-up drive's first page is on show, not slots of the old page.
        QCOMPARE(F1.Dir1->Path(), program.app().S.CurrentDir);
        for (int s = 0; s < 12; ++s)
            QVERIFY(!F1.ExImage1[s]->ToolTipText().startsWith(folder.dir.path()));
        // A vanished folder is survivable: the program goes on running after the message.
        QVERIFY(!program.ended());
    }

private:
    // Owns the current folder of the running test; the next init replaces it.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_Browser)
#include "tst_Browser.moc"
