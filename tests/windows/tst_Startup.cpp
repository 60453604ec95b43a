// SPDX-License-Identifier: MIT
#include "controls/CheckBox.h"
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/LinkLabel.h"
#include "controls/ListBox.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/Drives.h"
#include "files/FileListBox.h"
#include "files/FolderListing.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmOption.h"
#include "windows/frmQuick.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Eleven patterns, compared as exact text, so their order matters as much as their presence. There
// is one for each type switch, from BmpFile to WavFile.
const QString kAllTypes = QStringLiteral("*.BMP;*.DIB;*.ICO;*.CUR;*.WMF;*.EMF;*.GIF;*.JPEG;*.JPG;*.JIF;*.WAV");
}

// The start-up and the exit, against the real settings file.
class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The process's current folder is part of what the start-up reads.
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void firstStartUsesDefaults()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        const AppState &S = program.app().S;
        frmMain &F1 = program.F1();

        QCOMPARE(S.ImageBoxN, 12);
        QCOMPARE(F1.CheSize->Value(), 0);
        QCOMPARE(F1.Width(), 4500);
        // Slots count from 0, so index 12 is the first one beyond a grid of twelve and must be
        // hidden.
        QVERIFY(!F1.ExImage1[12]->Visible());
        QCOMPARE(F1.Top(), 330);
        QCOMPARE(F1.Left(), 15);
        QCOMPARE(S.CurrentDir, DriveOf(QDir::currentPath()));
        QCOMPARE(F1.Dir1->Path(), S.CurrentDir);
        QCOMPARE(program.app().MyList().List1->ListCount(), 0);
        QCOMPARE(program.app().Quick().List1->ListCount(), 0);
        QCOMPARE(S.FilePattern, kAllTypes);
        QCOMPARE(F1.File1->Pattern(), kAllTypes);
        QCOMPARE(S.Wait, QStringLiteral("0"));
        QCOMPARE(S.MainTop, false);
        QCOMPARE(S.SoundOff, false);
        QCOMPARE(S.FileSizeFlg, false);
        QCOMPARE(S.BmpFile, QStringLiteral("1"));
        QCOMPARE(S.WavFile, QStringLiteral("1"));
        QCOMPARE(S.DExec, QString());
        QCOMPARE(program.app().About().LabHP->Caption(), frmAbout::HomePage());
        // The change handlers raised during the start-up play nothing.
        QVERIFY(program.sound.played.isEmpty());
        QVERIFY(program.messages.shown.isEmpty());
        // Starting must not create the settings file; writing is left to the exit.
        QVERIFY(!QFile::exists(home.settingsFile()));
    }

    // The start-up reads each folder once: the current folder, where the
    // lists start, and the stored folder; the folder list's read serves the
    // file list too. A refresh reads the folder once more.
    void startUpAndRefreshReadEachFolderOnce()
    {
        TestHome home;
        QTemporaryDir pictures;
        WritePicture(pictures.filePath(QStringLiteral("a.bmp")), 8, 8);
        WritePicture(pictures.filePath(QStringLiteral("b.bmp")), 8, 8);
        home.store(QStringLiteral("Dir"), pictures.path());
        const QString stored = QDir::toNativeSeparators(pictures.path());
        const QString cwd = QDir::toNativeSeparators(QDir::currentPath());
        // The counts before the start are noted and subtracted, so reads made earlier in the same
        // process do not disturb the test.
        const int storedBefore = FolderReadCount(stored);
        const int cwdBefore = FolderReadCount(cwd);
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(F1.Dir1->Path(), stored);
        QCOMPARE(F1.File1->ListCount(), 2);
        QCOMPARE(FolderReadCount(stored) - storedBefore, 1);
        QCOMPARE(FolderReadCount(cwd) - cwdBefore, 1);
        QTest::mouseClick(F1.ComReDo, Qt::LeftButton);
        QCOMPARE(F1.File1->ListCount(), 2);
        // One read at the start plus one for the refresh gives 2; a separate read by the file list
        // would make it more.
        QCOMPARE(FolderReadCount(stored) - storedBefore, 2);
    }

    void exitStoresAndNextStartRestores()
    {
        TestHome home;
        QTemporaryDir pictures;
        WritePicture(pictures.filePath(QStringLiteral("a.bmp")), 8, 8);
        {
            // The inner scope destroys the first program before the second is built on the same
            // home, so what the second knows can only come from the settings.
            ProgramFixture program(home);
            QVERIFY(program.Start());
            frmMain &F1 = program.F1();
            program.Run("Dir1", [&] { F1.Dir1->SetPath(pictures.path()); });
            // Added in reverse order: the exit sorts the list, so a.bmp must end up under key " 0"
            // and b.bmp under " 1".
            program.app().MyList().List1->AddItem(QStringLiteral("/x/b.bmp"));
            program.app().MyList().List1->AddItem(QStringLiteral("/x/a.bmp"));
            program.app().Quick().List1->AddItem(pictures.path());
            // Written straight into the state, without the options dialog, because the exit stores
            // the editor path from there.
            program.app().S.BmpEdit = QStringLiteral("/usr/bin/editor");
            QTest::mouseClick(F1.CheSize, Qt::LeftButton);
            QCOMPARE(program.app().S.ImageBoxN, 24);
            F1.SetTop(600);
            QTest::mouseClick(F1.ComExit, Qt::LeftButton);
            QVERIFY(program.ended());
        }
        QCOMPARE(home.stored(QStringLiteral("Dir")), pictures.path());
        // Two notations are in use: the list counts are stored without a blank, while the grid
        // size and the positions have one where a minus sign would stand, such as " 24" and "
        // 600".
        QCOMPARE(home.stored(QStringLiteral("Count")), QStringLiteral("2"));
        QCOMPARE(home.stored(QStringLiteral(" 0")), QStringLiteral("/x/a.bmp"));
        QCOMPARE(home.stored(QStringLiteral(" 1")), QStringLiteral("/x/b.bmp"));
        QCOMPARE(home.stored(QStringLiteral("Count3")), QStringLiteral("1"));
        QCOMPARE(home.stored(QStringLiteral("frmQuick 0")), pictures.path());
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 24"));
        QCOMPARE(home.stored(QStringLiteral("BmpEdit")), QStringLiteral("/usr/bin/editor"));
        QCOMPARE(home.stored(QStringLiteral("frmMainTop")), QStringLiteral(" 600"));
        QCOMPARE(home.stored(QStringLiteral("frmMainLeft")), QStringLiteral(" 15"));
        QCOMPARE(home.stored(QStringLiteral("frmFullWindowTop")), QStringLiteral(" 480"));
        QCOMPARE(home.stored(QStringLiteral("frmSelectFileLeft")), QStringLiteral(" 6000"));
        // Only the exit's own keys are written.
        QStringList keys = home.storedKeys();
        keys.sort();
        // Fifteen fixed keys and two for each of six windows make 27. Settings such as GifFile,
        // Sound, MainTop and DExec are absent because the exit does not write them; a key the exit
        // newly stores must be added here.
        QStringList expected = {" 0",        " 1",      "BmpEdit",     "Count",   "Count3",
                                "DefEdit",   "Dir",     "FileNameCls", "GifEdit", "IconEdit",
                                "ImageBoxN", "JpgEdit", "WavEdit",     "WmfEdit", "frmQuick 0"};
        for (const char *window : {"frmMain", "frmMyList", "frmQuick", "frmFullWindow", "frmOption", "frmSelectFile"})
            expected << QString::fromLatin1(window) + "Top" << QString::fromLatin1(window) + "Left";
        expected.sort();
        QCOMPARE(keys, expected);

        // A second program on the same home has to rebuild the state from the stored keys alone,
        // including the page of pictures: its first thumbnail must carry the path of a.bmp.
        ProgramFixture again(home);
        QVERIFY(again.Start());
        frmMain &F1 = again.F1();
        QCOMPARE(F1.Dir1->Path(), pictures.path());
        QCOMPARE(F1.Caption(), pictures.path());
        QCOMPARE(again.app().S.ImageBoxN, 24);
        QCOMPARE(F1.CheSize->Value(), 1);
        QCOMPARE(F1.Top(), 600);
        QCOMPARE(again.app().MyList().List1->ListCount(), 2);
        QCOMPARE(again.app().Quick().List1->List(0), pictures.path());
        QCOMPARE(again.app().S.BmpEdit, QStringLiteral("/usr/bin/editor"));
        QCOMPARE(F1.ExImage1[0]->ToolTipText(), pictures.filePath(QStringLiteral("a.bmp")));
    }

    void closeBoxStoresLikeExit()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        // Closing the window must store just as the exit button does, and an empty list is stored
        // as a count of 0 rather than left out.
        program.F1().close();
        QVERIFY(program.ended());
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 12"));
        QCOMPARE(home.stored(QStringLiteral("Count")), QStringLiteral("0"));
    }

    void shrunkListLeavesOldKeys()
    {
        TestHome home;
        home.store(QStringLiteral("Count"), QStringLiteral("3"));
        home.store(QStringLiteral(" 0"), QStringLiteral("/p/a.bmp"));
        home.store(QStringLiteral(" 1"), QStringLiteral("/p/b.bmp"));
        home.store(QStringLiteral(" 2"), QStringLiteral("/p/c.bmp"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        ListBox &list = *program.app().MyList().List1;
        QCOMPARE(list.ListCount(), 3);
        // Removed from the end: taking out entry 1 first would move c.bmp to index 1 and leave no
        // entry 2.
        list.RemoveItem(2);
        list.RemoveItem(1);
        program.Run("ComExit", [&] { program.F1().ComExit_Click(); });
        QCOMPARE(home.stored(QStringLiteral("Count")), QStringLiteral("1"));
        QCOMPARE(home.stored(QStringLiteral(" 0")), QStringLiteral("/p/a.bmp"));
        // The exit writes the entries it has and does not delete old ones, so " 2" stays behind.
        // The count of 1 keeps the next start from reading it back.
        QCOMPARE(home.stored(QStringLiteral(" 2")), QStringLiteral("/p/c.bmp"));
    }

    // One stored setting at a time; every row gives the whole state it
    // expects, so a setting that leaks into another shows up as well.
    void storedSettingsAreApplied_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fileSizeFlg");
        QTest::addColumn<bool>("mainTop");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("fileNameCls");
        QTest::addColumn<int>("gifBox");
        QTest::addColumn<QString>("gifFile");
        QTest::addColumn<bool>("soundOff");
        QTest::addColumn<int>("top");
        // key, value | size flag, topmost, on top, clear editor file, GIF box, GIF switch, sound off, top
        QTest::newRow("size flag written under other case")
            << "FIleSizeFlg"
            << " 1" << true << false << false << "" << 1 << "1" << false << 330;
        // Here " 1" and "1" both count as on, unlike DExec in secondInstance, where "1" without
        // the blank has no effect.
        QTest::newRow("topmost with blank") << "MainTop"
                                            << " 1" << false << true << true << "" << 1 << "1" << false << 330;
        QTest::newRow("topmost plain") << "MainTop"
                                       << "1" << false << true << true << "" << 1 << "1" << false << 330;
        QTest::newRow("not topmost") << "MainTop"
                                     << " 0" << false << false << false << "" << 1 << "1" << false << 330;
        QTest::newRow("clear editor file") << "FileNameCls"
                                           << " 1" << false << false << false << "1" << 1 << "1" << false << 330;
        // The switch keeps its raw text, blank included, while the box shows the number read from
        // it: " 0" gives box 0 and takes GIF out of the pattern.
        QTest::newRow("type off") << "GifFile"
                                  << " 0" << false << false << false << "" << 0 << " 0" << false << 330;
        QTest::newRow("sound off") << "Sound"
                                   << " 1" << false << false << false << "" << 1 << "1" << true << 330;
        // 600.5 must give 600. This value rules out rounding halves up, but it does not tell
        // cutting off from rounding halves to even.
        QTest::newRow("position with fraction")
            << "frmMainTop"
            << " 600.5" << false << false << false << "" << 1 << "1" << false << 600;
    }
    void storedSettingsAreApplied()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, fileSizeFlg);
        QFETCH(bool, mainTop);
        QFETCH(bool, onTop);
        QFETCH(QString, fileNameCls);
        QFETCH(int, gifBox);
        QFETCH(QString, gifFile);
        QFETCH(bool, soundOff);
        QFETCH(int, top);
        TestHome home;
        // The look-up must ignore case: the row with FIleSizeFlg still sets S.FileSizeFlg.
        home.store(key, value);
        ProgramFixture program(home);
        QVERIFY(program.Start());
        const AppState &S = program.app().S;
        frmMain &F1 = program.F1();
        QCOMPARE(S.FileSizeFlg, fileSizeFlg);
        QCOMPARE(S.MainTop, mainTop);
        // The stored wish and the real window flag are checked separately, since setting the state
        // alone would not keep the window on top.
        QCOMPARE(bool(F1.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(S.FileNameCls, fileNameCls);
        QCOMPARE(program.app().Option().CheGIF->Value(), gifBox);
        QCOMPARE(S.FilePattern.contains(QLatin1String("GIF")), gifBox != 0);
        QCOMPARE(S.GifFile, gifFile);
        QCOMPARE(S.SoundOff, soundOff);
        QCOMPARE(F1.Top(), top);
    }

    // The read of the stored folder made ahead of the windows picks out the
    // files of the pattern the start-up then sets from the stored type
    // switches, whatever they hold; the start-up takes that read and reads
    // nothing more.
    void readAheadPicksOutTheStartUpsPattern_data()
    {
        QTest::addColumn<QStringList>("switches"); // key, value, key, value, …
        QTest::addColumn<QStringList>("listed");
        // Names match whatever their case: b.GIF and c.jpg fit *.GIF and *.JPG. e.txt fits no
        // pattern and must not appear in any row.
        QTest::newRow("none stored") << QStringList{} << QStringList{"a.bmp", "b.GIF", "c.jpg", "d.wav"};
        QTest::newRow("one type off") << QStringList{"GifFile", " 0"} << QStringList{"a.bmp", "c.jpg", "d.wav"};
        // "abc" reads as the number 0 and switches GIF off, so b.GIF is missing. 1E+300 does not
        // fit the number range and counts as not stored, so WAV keeps its default of on and d.wav
        // is listed.
        QTest::newRow("text reads as off, an overflow as absent")
            << QStringList{"GifFile", "abc", "WavFile", "1E+300"} << QStringList{"a.bmp", "c.jpg", "d.wav"};
        // With all eleven types off the list must be empty; having no type left must not be taken
        // to mean every file.
        QTest::newRow("every type off") << QStringList{"BmpFile", "0", "DibFile", "0", "IcoFile", "0", "CurFile",  "0",
                                                       "WmfFile", "0", "EmfFile", "0", "GifFile", "0", "JpegFile", "0",
                                                       "JpgFile", "0", "JifFile", "0", "WavFile", "0"}
                                        << QStringList{};
    }

    void readAheadPicksOutTheStartUpsPattern()
    {
        QFETCH(QStringList, switches);
        QFETCH(QStringList, listed);
        TestHome home;
        QTemporaryDir pictures;
        for (const char *name : {"a.bmp", "b.GIF", "c.jpg", "d.wav", "e.txt"})
            QVERIFY(QFile(pictures.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));
        home.store(QStringLiteral("Dir"), pictures.path());
        for (qsizetype i = 0; i + 1 < switches.size(); i += 2)
            home.store(switches[i], switches[i + 1]);
        const QString stored = QDir::toNativeSeparators(pictures.path());
        const int before = FolderReadCount(stored);
        ProgramFixture program(home);
        // Must come after the fixture, which provides the store, and before Start, which is to use
        // the listing instead of reading the folder itself.
        App::ReadStoredFolderAhead(program.app().Store);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QStringList names;
        for (int i = 0; i < F1.File1->ListCount(); ++i)
            names.append(F1.File1->List(i));
        QCOMPARE(names, listed);
        // before was noted ahead of both steps, so a difference of 1 is the early read alone and
        // Start has added none.
        QCOMPARE(FolderReadCount(stored) - before, 1);

        // Reads ahead once more to look at the listing itself: the pattern it was picked by must
        // equal the one the start-up built, otherwise the two ways of deriving it have drifted
        // apart.
        App::ReadStoredFolderAhead(program.app().Store);
        const FolderListing ahead = ReadFolder(stored);
        QVERIFY(ahead.matched);
        QCOMPARE(ahead.matched->pattern, program.app().S.FilePattern);
    }

    void oddGridSizeStartsWithTwelve_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << " 0";
        QTest::newRow("negative") << "-5";
        // 30 is more than the 24 boxes of the large grid; it falls back to 12 and is not cut down
        // to 24.
        QTest::newRow("beyond the slots") << " 30";
        QTest::newRow("not a number") << "abc";
    }
    void oddGridSizeStartsWithTwelve()
    {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        // Forty pictures are more than one page even for a size of 30, so there is room to page
        // on. One step right must then move the start by exactly 12, which shows that the stored
        // size is not used for paging either.
        for (int i = 0; i < 40; ++i)
            WritePicture(dir.filePath(QStringLiteral("p%1.bmp").arg(i)), 4, 4);
        TestHome home;
        home.store(QStringLiteral("ImageBoxN"), stored);
        home.store(QStringLiteral("Dir"), dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QCOMPARE(program.app().S.ImageBoxN, 12);
        QTest::mouseClick(program.F1().ComRightB, Qt::LeftButton);
        QCOMPARE(program.app().S.PageStart, 12);
    }

    void hugeListCountIsBoundedByStoredKeys()
    {
        TestHome home;
        // The start-up must be limited by what is stored, not by the count: with two billion
        // rounds it would not finish in reasonable time.
        home.store(QStringLiteral("Count"), QStringLiteral("2000000000"));
        home.store(QStringLiteral(" 0"), QStringLiteral("/p/a.bmp"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QVERIFY(program.app().MyList().List1->ListCount() <= 2);
        QCOMPARE(program.app().MyList().List1->List(program.app().MyList().List1->ListCount() - 1),
                 QStringLiteral("/p/a.bmp"));
    }

    void twentyFourAtStartKeepsDesignPlaces()
    {
        TestHome home;
        home.store(QStringLiteral("ImageBoxN"), QStringLiteral(" 24"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(F1.CheSize->Value(), 1);
        // The width is 6810 against 4500 for twelve boxes. Applying the stored size at the start
        // must widen the window without moving the boxes from their design places.
        QCOMPARE(F1.Width(), 6810);
        QCOMPARE(F1.ExImage1[12]->Left(), 4400);
        QCOMPARE(F1.ExImage1[18]->Left(), 5600);
        QCOMPARE(F1.ExImage1[13]->Top(), 960);
        QVERIFY(F1.ExImage1[23]->Visible());
    }

    void deletedFolderFallsBackToCurrentFolder()
    {
        TestHome home;
        // The folder is never created, while the drive it lies on is present; that is what
        // separates this warning from the one for a drive without a disk.
        home.store(QStringLiteral("Dir"), m_cwd->filePath(QStringLiteral("gone")));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QCOMPARE(program.messages.shown.size(), 1);
        QCOMPARE(program.messages.shown[0].text,
                 QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりません。(無効にしました。)"));
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("Folder Not Find"));
        QCOMPARE(program.messages.shown[0].icon, Msg::Exclamation);
        QCOMPARE(program.F1().Dir1->Path(), QDir::toNativeSeparators(m_cwd->path()));
        // The folder list starts in the current folder, so the fallback is no
        // change of folder and loads no page.
        QCOMPARE(program.F1().Caption(), QStringLiteral("KIVO"));
        // The warning is silent: effects are still off at that point.
        QVERIFY(program.sound.played.isEmpty());
    }

    void storedFolderOnDriveWithoutDisk()
    {
        // A folder stands in for a removable drive that has no disk now.
        auto drive = std::make_unique<QTemporaryDir>();
        const QString driveRoot = drive->path();
        QVERIFY(QDir(driveRoot).mkdir(QStringLiteral("photos")));
        drive.reset();
        TestHome home;
        home.store(QStringLiteral("Dir"), driveRoot + QStringLiteral("/photos"));
        ProgramFixture program(home);
        // driveRoot is listed as a drive although it is gone, so the start-up sees a missing disk
        // (error 68) and not merely a deleted folder.
        program.platform().drives = [driveRoot] { return QStringList{QDir::rootPath(), driveRoot}; };
        QVERIFY(program.Start());
        const QString text = QStringLiteral("前回終了時のﾄﾞﾗｲﾌﾞにDIskがｾｯﾄされていません。ﾃﾞﾌｫﾙﾄﾄﾞﾗｲﾌﾞにﾛｸﾞｲﾝします。");
        // Once for the drive, once for the folder.
        QCOMPARE(program.messages.texts(), (QStringList{text, text}));
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 68"));
        QCOMPARE(program.messages.shown[0].icon, Msg::NoIcon);
        QCOMPARE(program.F1().Dir1->Path(), program.app().S.CurrentDir);
    }

    // A stored number that cannot be read in its range counts as absent: the
    // start goes on with the default instead of ending at every start.
    void badStoredNumbersReadAsAbsent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("grid size overflows") << "ImageBoxN"
                                             << "1E+308";
        QTest::newRow("list count overflows") << "Count"
                                              << "&HFFFFFFFF";
        QTest::newRow("quick count overflows") << "Count3"
                                               << "1E+300";
        QTest::newRow("sound overflows") << "Sound"
                                         << "1E+20";
        QTest::newRow("size flag overflows") << "FileSizeFlg"
                                             << "-1E+300";
        QTest::newRow("type switch overflows") << "GifFile"
                                               << "1E+300";
        QTest::newRow("position not a number") << "frmMainTop"
                                               << "NaN";
        // Text counts as absent for a position, so the design place of 15 stays; for a type switch
        // the same text reads as 0 and turns it off.
        QTest::newRow("position text") << "frmMainLeft"
                                       << "abc";
        QTest::newRow("position overflows") << "frmMainTop"
                                            << "1E+300";
    }
    void badStoredNumbersReadAsAbsent()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestHome home;
        // An entry is stored without a valid count. If a damaged count were read as a positive
        // number, this path would appear in the list.
        home.store(QStringLiteral(" 0"), QStringLiteral("/p/a.bmp"));
        home.store(key, value);
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QVERIFY(program.messages.shown.isEmpty());
        const AppState &S = program.app().S;
        QCOMPARE(S.ImageBoxN, 12);
        QCOMPARE(program.app().MyList().List1->ListCount(), 0);
        QCOMPARE(program.app().Quick().List1->ListCount(), 0);
        QCOMPARE(S.SoundOff, false);
        QCOMPARE(S.FileSizeFlg, false);
        QCOMPARE(program.app().Option().CheGIF->Value(), 1);
        QCOMPARE(program.F1().Top(), 330);
        QCOMPARE(program.F1().Left(), 15);
        // The exit then stores readable values again.
        program.Run("ComExit", [&] { program.F1().ComExit_Click(); });
        // The damaged text has been replaced by the default, so the next start finds a readable
        // number.
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 12"));
        QCOMPARE(home.stored(QStringLiteral("frmMainTop")), QStringLiteral(" 330"));
    }

    void secondInstance_data()
    {
        QTest::addColumn<QString>("dexec");
        QTest::addColumn<bool>("refused");
        // Of these rows only the value with the leading blank refuses: " 1" and "1" are different
        // settings here.
        QTest::newRow("refuse with blank") << " 1" << true;
        QTest::newRow("plain one allows") << "1" << false;
        QTest::newRow("off") << " 0" << false;
        QTest::newRow("absent") << "" << false;
    }
    void secondInstance()
    {
        QFETCH(QString, dexec);
        QFETCH(bool, refused);
        TestHome home;
        if (!dexec.isEmpty())
            home.store(QStringLiteral("DExec"), dexec);
        ProgramFixture program(home);
        // The fixture's instance check is told that another program runs; this has to be set
        // before Start, which depends on it.
        program.instance.other = true;
        QCOMPARE(program.Start(), !refused);
        if (refused) {
            QCOMPARE(program.messages.texts(), QStringList{QStringLiteral("Kivoは既に起動しています...")});
            QCOMPARE(program.messages.shown[0].title, QStringLiteral("二重起動警告"));
            // Effects are on at this point, whatever the settings say.
            QCOMPARE(program.sound.played, QStringList{QStringLiteral("EFFECT8.WAV")});
        }
    }

    void secondRealProcessIsRefused()
    {
        TestHome home;
        home.store(QStringLiteral("DExec"), QStringLiteral(" 1"));
        const QString probe = QStringLiteral(KIVO_INSTANCE_PROBE);
        QProcess first;
        first.setProcessEnvironment(probeEnvironment());
        first.start(probe, {});
        QVERIFY(first.waitForStarted());
        // The second may start only once the first is up; otherwise either of them could be the
        // one refused.
        QVERIFY(waitForLine(first, "started"));

        QProcess second;
        second.setProcessEnvironment(probeEnvironment());
        second.start(probe, {});
        QVERIFY(second.waitForFinished(20000));
        const QString output = QString::fromUtf8(second.readAllStandardOutput());
        // The probe prints a message as title, bar and text. The output is passed along so that a
        // failure shows what came instead.
        QVERIFY2(output.contains(QStringLiteral("二重起動警告|Kivoは既に起動しています...")), qPrintable(output));
        QVERIFY(!output.contains(QLatin1String("started")));
        QCOMPARE(first.state(), QProcess::Running);
        // kill gives the process no chance to clean up, so the third start also shows that a lock
        // held by a killed process does not block later ones. The wait makes sure the first is
        // really gone.
        first.kill();
        first.waitForFinished();

        // With the first gone, a new start is not refused.
        QProcess third;
        third.setProcessEnvironment(probeEnvironment());
        third.start(probe, {});
        QVERIFY(waitForLine(third, "started"));
        third.kill();
        third.waitForFinished();
    }

    void unhandledErrorIsReportedAndProgramGoesOn()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        // Throws inside Run under a handler's name, as a failing click would. The name goes into
        // the message and the code into its title, 70 for PermissionDenied, and the program must
        // not end.
        program.Run("ComRightB_Click", [] { throw KivoError(ErrCode::PermissionDenied); });
        QVERIFY(!program.ended());
        QCOMPARE(program.messages.texts(),
                 QStringList{QStringLiteral("予期しないｴﾗ-(ComRightB_Click)が発生しました。")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 70"));
    }

private:
    // The offscreen platform needs no display. Everything else is inherited, so all three probes
    // see the same runtime folder and meet at one instance lock.
    static QProcessEnvironment probeEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    static bool waitForLine(QProcess &process, const QByteArray &line)
    {
        QByteArray seen;
        // Stops at the first match or after 200 waits of 100 ms, about 20 seconds; the text is
        // sought in all output so far, because it may arrive in several pieces.
        for (int i = 0; i < 200 && !seen.contains(line); ++i) {
            process.waitForReadyRead(100);
            seen += process.readAllStandardOutput();
        }
        return seen.contains(line);
    }

    std::unique_ptr<QTemporaryDir> m_cwd;
};

// Supplies main with the application object. The include after it is needed because a Q_OBJECT
// class declared in a source file has its generated code in a .moc file.
QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
