// SPDX-License-Identifier: MIT
// The folder and file lists read a folder in one pass of the file system's
// own entries and show exactly what Qt's filtered listing gives: files (and
// links to files, hidden ones too) in natural order, subfolders (and links to
// folders) without regard to case; broken links and pipes in neither.
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "files/FolderAccess.h"
#include "files/FolderListing.h"
#include "files/NaturalOrder.h"
#include "tests/files/ListFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace ListFixture;

namespace {

// Reads the names back through the list's own interface, in the order shown, so a comparison
// checks the sorting as well as the contents.
QStringList Entries(const FileListBox &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(list.List(i));
    return names;
}

// The entries are taken as paths and cut to their last part, so they can be compared with the bare
// names that QDir::entryList gives.
QStringList SubfolderNames(const DirListBox &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(QDir(list.List(i)).dirName());
    return names;
}

// The mixed folder every test lists.
bool MakeMixedFolder(const QString &dir)
{
    // The names are chosen to tell the sort orders apart. In natural order photo_10 follows
    // Photo_2, whereas the folders are compared by character without regard to case, so Beta10
    // comes before beta9 because '1' is less than '9'.
    const QStringList files{"photo_10.jpg", "Photo_2.JPG", "photo_1.jpg",  "b.jpg",      "A.jpg",
                            ".hidden.jpg",  "readme.txt",  "IMG0009.jpeg", "img0010.jpg"};
    const QStringList folders{"Zeta", "alpha", ".config", "Beta10", "beta9"};
    if (!MakeFiles(dir, files) || !MakeFolders(dir, folders))
        return false;
    // The links need b.jpg and alpha to exist already, while gone.jpg is never made, so its link
    // is broken. folder_link.jpg, broken.jpg and pipe.jpg all carry a picture's extension: a
    // reader that judged by name and not by what the entry leads to would list them as files.
    const QDir d(dir);
    return QFile::link(d.filePath("b.jpg"), d.filePath("link_to_b.jpg")) &&
           QFile::link(d.filePath("alpha"), d.filePath("link_to_alpha")) &&
           QFile::link(d.filePath("alpha"), d.filePath("folder_link.jpg")) &&
           QFile::link(d.filePath("gone.jpg"), d.filePath("broken.jpg")) &&
           ::mkfifo(QFile::encodeName(d.filePath("pipe.jpg")).constData(), 0600) == 0;
}

// What Qt's own filtered listing gives, sorted by the lists' rules.
QStringList QtFiles(const QString &dir, const QString &pattern)
{
    // Without QDir::System, Qt leaves out broken links and pipes, which is the behaviour the lists
    // have to match. Qt's sorting is switched off because the order comes from SortNaturally.
    const FilePattern rule(pattern);
    QStringList names;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (rule.Matches(name))
            names.append(name);
    SortNaturally(names);
    return names;
}

QStringList QtFolders(const QString &dir)
{
    // Dirs also takes in links that lead to folders, so link_to_alpha and folder_link.jpg belong
    // here. The entries "." and ".." have to be left out explicitly.
    QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    SortIgnoringCase(names);
    return names;
}

} // namespace

class tst_FolderListing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Natural order is the user's locale's; the C locale collates as English.
        QLocale::setDefault(QLocale::c());
    }

    void readSortsNothingAndKeepsKinds()
    {
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        const QString folder = QDir::toNativeSeparators(dir.path());
        FolderListing listing = ReadFolder(folder);
        QCOMPARE(listing.folder, folder);
        // ReadFolder promises no order for a plain read, so both lists are sorted before
        // comparing. This sort goes by character code, which puts capitals first: "Photo_2.JPG"
        // comes before "b.jpg", unlike in the lists the user sees.
        listing.files.sort();
        listing.folders.sort();
        QCOMPARE(listing.files,
                 (QStringList{".hidden.jpg", "A.jpg", "IMG0009.jpeg", "Photo_2.JPG", "b.jpg", "img0010.jpg",
                              "link_to_b.jpg", "photo_1.jpg", "photo_10.jpg", "readme.txt"}));
        QCOMPARE(listing.folders,
                 (QStringList{".config", "Beta10", "Zeta", "alpha", "beta9", "folder_link.jpg", "link_to_alpha"}));
    }

    void fileListShowsWhatQtListed_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << "*.*" << QStringList{".hidden.jpg",  "A.jpg",         "b.jpg",       "IMG0009.jpeg",
                                                     "img0010.jpg",  "link_to_b.jpg", "photo_1.jpg", "Photo_2.JPG",
                                                     "photo_10.jpg", "readme.txt"};
        // Only readme.txt drops out compared with the first row. Photo_2.JPG stays, so the pattern
        // ignores case, and IMG0009.jpeg gets in through the second part of the pattern.
        QTest::newRow("pictures only") << "*.jpg;*.jpeg" << QStringList{".hidden.jpg",  "A.jpg",       "b.jpg",
                                                                        "IMG0009.jpeg", "img0010.jpg", "link_to_b.jpg",
                                                                        "photo_1.jpg",  "Photo_2.JPG", "photo_10.jpg"};
    }

    void fileListShowsWhatQtListed()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        FileListBox list;
        list.SetPattern(pattern);
        list.SetPath(dir.path());
        // The written-out list is the independent check. QtFiles() applies the program's own
        // FilePattern and SortNaturally, so a mistake in those could hide if the lists were
        // compared with it alone.
        QCOMPARE(Entries(list), expected);
        QCOMPARE(Entries(list), QtFiles(dir.path(), pattern));
    }

    void folderListShowsWhatQtListed()
    {
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        DirListBox list;
        list.SetPath(dir.path());
        QCOMPARE(SubfolderNames(list),
                 (QStringList{".config", "alpha", "Beta10", "beta9", "folder_link.jpg", "link_to_alpha", "Zeta"}));
        QCOMPARE(SubfolderNames(list), QtFolders(dir.path()));
    }

    void fileListTakesTheFolderListsRead()
    {
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        const QString folder = QDir::toNativeSeparators(dir.path());
        DirListBox dirs;
        FileListBox files;
        files.SetPattern("*.jpg");
        // The listing can be taken once per change: the first call inside the handler hands it
        // over and the second must give null. The handler then feeds it to the file list, so that
        // list need not read the folder again.
        dirs.onChange = [&] {
            if (const FolderListing *fresh = dirs.TakeChangeListing())
                files.ShowListing(*fresh);
            QVERIFY(!dirs.TakeChangeListing());
        };
        // Counts are compared with a starting value and not with fixed numbers, so that only the
        // reads made from here on matter. One more read must serve both lists.
        const int before = FolderReadCount(folder);
        dirs.SetPath(folder);
        QCOMPARE(FolderReadCount(folder), before + 1);
        // The file list never had SetPath called on it; it takes its folder from the listing it is
        // shown.
        QCOMPARE(files.Path(), folder);
        QCOMPARE(Entries(files), QtFiles(dir.path(), "*.jpg"));
        // Once the change has been handled nothing may remain to be taken, or a later caller could
        // show an outdated listing.
        QVERIFY(!dirs.TakeChangeListing());
    }

    // The start-up's read made ahead serves the lists' first read of its
    // folder, sorted; a read of another folder, a second read and a read
    // after it was dropped all read afresh and see what changed since.
    void readAheadServesOneReadOfItsFolder()
    {
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        const QString folder = QDir::toNativeSeparators(dir.path());
        QTemporaryDir other;
        QVERIFY(MakeFiles(other.path(), {"x.jpg"}));
        const QString otherFolder = QDir::toNativeSeparators(other.path());

        const int before = FolderReadCount(folder);
        ReadFolderAhead(folder, "*.jpg");
        // Reading a different folder in between must give that folder's own files and must not use
        // up the read made ahead.
        QCOMPARE(ReadFolder(otherFolder).files, QStringList{"x.jpg"});
        DirListBox dirs;
        FileListBox files;
        files.SetPattern("*.jpg");
        dirs.onChange = [&] {
            if (const FolderListing *fresh = dirs.TakeChangeListing())
                files.ShowListing(*fresh);
        };
        dirs.SetPath(folder);
        // The read made ahead is the one counted here. A total of before + 2 would mean that the
        // folder list had ignored it and read again.
        QCOMPARE(FolderReadCount(folder), before + 1);
        QCOMPARE(Entries(files), QtFiles(dir.path(), "*.jpg"));
        QCOMPARE(SubfolderNames(dirs), QtFolders(dir.path()));

        // The new file is made after the read ahead was used, so Refresh finds it only by going
        // back to the disk. That brings the count to before + 2.
        QVERIFY(MakeFiles(dir.path(), {"new.jpg"}));
        files.Refresh();
        QCOMPARE(FolderReadCount(folder), before + 2);
        QVERIFY(Entries(files).contains("new.jpg"));

        ReadFolderAhead(otherFolder, "*.*");
        // The read is dropped before y.jpg is made. Had it still been served, it could have
        // returned a listing with x.jpg alone.
        DropFolderReadAhead();
        QVERIFY(MakeFiles(other.path(), {"y.jpg"}));
        QStringList names = ReadFolder(otherFolder).files;
        names.sort();
        QCOMPARE(names, (QStringList{"x.jpg", "y.jpg"}));
    }

    // The read made ahead picks out the files of the pattern it was given,
    // from the names' bytes where they are ASCII and from their text where
    // not, in the files' sorted order; a list with another pattern does not
    // take them and matches for itself.
    void readAheadPicksOutItsPatternsFiles_data()
    {
        QTest::addColumn<QString>("aheadPattern");
        QTest::addColumn<QString>("listPattern");
        QTest::newRow("some types") << "*.jpg;*.GIF"
                                    << "*.jpg;*.GIF";
        QTest::newRow("every file") << "*.*"
                                    << "*.*";
        QTest::newRow("no type") << ""
                                 << "";
        // The listing carries matches for "*.jpg" while the list wants "*.gif". Taking the ready
        // matches without comparing patterns would show the wrong files.
        QTest::newRow("another pattern") << "*.jpg"
                                         << "*.gif";
        // The question mark stands for exactly one character, so IMG1.gif fits while IMG0009.jpeg
        // does not.
        QTest::newRow("a glob") << "IMG?.*"
                                << "IMG?.*";
    }

    void readAheadPicksOutItsPatternsFiles()
    {
        QFETCH(QString, aheadPattern);
        QFETCH(QString, listPattern);
        QTemporaryDir dir;
        QVERIFY(MakeMixedFolder(dir.path()));
        // These names take the matching beyond ASCII. The extensions differ in case, the kana
        // names with 2 and 10 test natural order after non-ASCII text, and the accented names come
        // in both cases.
        QVERIFY(MakeFiles(dir.path(), {"写真.JPG", "ｶﾒﾗ_2.gif", "ｶﾒﾗ_10.GIF", "IMG1.gif", "é.txt", "ÉTÉ.jpg"}));
        const QString folder = QDir::toNativeSeparators(dir.path());

        ReadFolderAhead(folder, aheadPattern);
        const FolderListing ahead = ReadFolder(folder);
        QVERIFY(ahead.filesSorted);
        // Checked before the two comparisons that reach through matched, since a listing need not
        // carry any matches.
        QVERIFY(ahead.matched);
        QCOMPARE(ahead.matched->pattern, aheadPattern);
        QCOMPARE(ahead.matched->files, QtFiles(dir.path(), aheadPattern));
        // The pattern narrows only the separate set of matches; the listing itself still holds
        // every file, so a list with another pattern can work from it.
        QCOMPARE(ahead.files, QtFiles(dir.path(), "*.*"));

        FileListBox files;
        files.SetPattern(listPattern);
        files.ShowListing(ahead);
        QCOMPARE(Entries(files), QtFiles(dir.path(), listPattern));
    }

    void readAheadKeepsTheReadsError()
    {
        QTemporaryDir dir;
        const QString missing = QDir::toNativeSeparators(QDir(dir.path()).filePath("missing"));
        // Reading ahead must not throw by itself. This call stands outside the try block, so the
        // error has to be kept and raised by the ReadFolder call that asks for the folder.
        ReadFolderAhead(missing, "*.*");
        try {
            ReadFolder(missing);
            // Reached only if no exception came; without it the test would pass when the error was
            // lost.
            QFAIL("a missing folder was read");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), int(ErrCode::PathNotFound));
        }
    }

    void readErrorsKeepTheirCodes()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"file.txt"}));
        // Turns the exception into a value that can be compared, with 0 standing for a read that
        // succeeded.
        const auto codeOf = [](const QString &path) {
            try {
                ReadFolder(path);
            } catch (const KivoError &e) {
                return e.code();
            }
            return 0;
        };
        QCOMPARE(codeOf(QDir(dir.path()).filePath("missing")), int(ErrCode::PathNotFound));
        // A path that leads to an ordinary file gives the same code as one that leads nowhere.
        QCOMPARE(codeOf(QDir(dir.path()).filePath("file.txt")), int(ErrCode::PathNotFound));
        // Root can read a folder whatever its permission bits say, so the refusal below could not
        // be provoked. The checks already made still count, as the test ends here without being
        // marked as skipped.
        if (RunningAsRoot())
            return;
        QVERIFY(MakeFolders(dir.path(), {"closed"}));
        const QString closed = QDir(dir.path()).filePath("closed");
        QVERIFY(QFile::setPermissions(closed, QFileDevice::Permissions()));
        QCOMPARE(codeOf(closed), int(ErrCode::PermissionDenied));
        QVERIFY(
            QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
};

QTEST_MAIN(tst_FolderListing)
#include "tst_FolderListing.moc"
