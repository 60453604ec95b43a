// SPDX-License-Identifier: MIT
#include "ListFixture.h"
#include "core/KivoError.h"
#include "files/FileListBox.h"
#include "files/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ListFixture;

namespace {

// Reads the entries through the list's own index access, in shown order, so a comparison covers
// both the filter and the sorting.
QStringList Entries(const FileListBox &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names.append(list.List(i));
    return names;
}

// Path() answers with native separators, so expected folders are converted before they are
// compared.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// Tests FileListBox: which names a pattern lets through, how they are sorted, when the folder is
// read again, how selection behaves, and how mouse events reach the handlers. The pattern test
// reads one folder prepared once in initTestCase; the tests that change files make their own. From
// code, errors come out as a thrown KivoError. From a mouse event they go to the event runner, and
// what the runner lets through must still not escape into Qt.
class tst_FileListBox : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The folder it fills is then only read, so the
    // rows of the pattern table do not depend on their order.
    void initTestCase()
    {
        QVERIFY(m_mixed.isValid());
        // Several names contain characters that mean something in a pattern: brackets, star,
        // question mark and semicolon. They are legal on Unix-like systems, while Windows refuses
        // a star or question mark in a name.
        QVERIFY(MakeFiles(m_mixed.path(), {"a.bmp", "B.BMP", "c.Bmp", "photo.JPG", "photo.jpeg", "x.jpgx", "noext",
                                           ".hidden.jpg", "with space.gif", "日本語の写真.JPG", "semi;colon.jpg",
                                           "star*name.bmp", "q?mark.wav", "Setup.EXE", "[1].jpg"}));
        // These names would match *.BMP and *.jpg, so an entry must be left out for being a folder
        // and not for its name.
        QVERIFY(MakeFolders(m_mixed.path(), {"folder.BMP", "sub.jpg", ".hiddendir"}));
        // A link to a file counts as a file, one to a folder does not.
        QVERIFY(QFile::link(m_mixed.filePath("a.bmp"), m_mixed.filePath("link.bmp")));
        QVERIFY(QFile::link(m_mixed.filePath("folder.BMP"), m_mixed.filePath("dirlink.bmp")));
    }

    void startsWithAllFilesOfTheCurrentFolder()
    {
        const FileListBox list;
        QCOMPARE(list.Pattern(), QStringLiteral("*.*"));
        QCOMPARE(list.Path(), Native(QDir::currentPath()));
        // -1 means that there is no current entry; filling the list does not pick one.
        QCOMPARE(list.ListIndex(), -1);
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");

        // "*.*" also lists "noext", which has no dot, so it stands for any file and is not matched
        // literally.
        QTest::newRow("all files, hidden and without extension, no folders")
            << "*.*" << QStringList{".hidden.jpg",   "[1].jpg",        "a.bmp",          "B.BMP",
                                    "c.Bmp",         "link.bmp",       "noext",          "photo.jpeg",
                                    "photo.JPG",     "q?mark.wav",     "semi;colon.jpg", "Setup.EXE",
                                    "star*name.bmp", "with space.gif", "x.jpgx",         "日本語の写真.JPG"};
        QTest::newRow("one type in capitals matches any case")
            << "*.BMP" << QStringList{"a.bmp", "B.BMP", "c.Bmp", "link.bmp", "star*name.bmp"};
        QTest::newRow("lower-case pattern") << "*.exe" << QStringList{"Setup.EXE"};
        // A semicolon separates globs, and the result is one sorted list, not one group per glob.
        // "x.jpgx" stays out because a glob must match the name to its end.
        QTest::newRow("two types") << "*.GIF;*.JPG"
                                   << QStringList{".hidden.jpg",    "[1].jpg",        "photo.JPG",
                                                  "semi;colon.jpg", "with space.gif", "日本語の写真.JPG"};
        QTest::newRow("extension must end the name") << "*.JPEG" << QStringList{"photo.jpeg"};
        QTest::newRow("blanks around globs") << " *.wav ; *.exe " << QStringList{"q?mark.wav", "Setup.EXE"};
        // "link.bmp" has four characters before the dot and is left out, as is "star*name.bmp".
        QTest::newRow("question mark is one character") << "?.bmp" << QStringList{"a.bmp", "B.BMP", "c.Bmp"};
        QTest::newRow("star in the middle") << "s*.*" << QStringList{"semi;colon.jpg", "Setup.EXE", "star*name.bmp"};
        // Read as a character class, "[1]" would stand for the single character 1 and miss this
        // file, so brackets must be compared literally.
        QTest::newRow("brackets are plain characters") << "[1].JPG" << QStringList{"[1].jpg"};
        QTest::newRow("Japanese name") << "日本語*" << QStringList{"日本語の写真.JPG"};
        QTest::newRow("whole name") << "NOEXT" << QStringList{"noext"};
        QTest::newRow("the eleven types of the program")
            << "*.BMP;*.DIB;*.ICO;*.CUR;*.WMF;*.EMF;*.GIF;*.JPEG;*.JPG;*.JIF;*.WAV"
            << QStringList{".hidden.jpg",   "[1].jpg",        "a.bmp",           "B.BMP",      "c.Bmp",
                           "link.bmp",      "photo.jpeg",     "photo.JPG",       "q?mark.wav", "semi;colon.jpg",
                           "star*name.bmp", "with space.gif", "日本語の写真.JPG"};
        // An empty pattern is not the same as "*.*": with no glob there is nothing a name could
        // match.
        QTest::newRow("empty pattern lists nothing") << "" << QStringList{};
        QTest::newRow("only separators list nothing") << ";;" << QStringList{};
        QTest::newRow("no match") << "*.png" << QStringList{};
    }

    void pattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        FileListBox list;
        list.SetPath(m_mixed.path());
        list.SetPattern(pattern);
        // Pattern() returns the text exactly as it was set. For " *.wav ; *.exe " the blanks are
        // ignored in matching but kept here.
        QCOMPARE(list.Pattern(), pattern);
        QCOMPARE(Entries(list), expected);
        // A read made ahead matches the names' bytes while it reads: the same
        // names.
        const QString folder = QDir::toNativeSeparators(m_mixed.path());
        ReadFolderAhead(folder, pattern);
        const FolderListing ahead = ReadFolder(folder);
        // "matched" must be checked before it is dereferenced. It shows that the listing came with
        // names already filtered by the pattern given to ReadFolderAhead, and these must equal the
        // list's entries in content and order.
        QVERIFY(ahead.matched);
        QCOMPARE(ahead.matched->files, expected);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // "9" comes before "10" because digits compare as numbers. "A" and "a" differ in case
        // alone, so the exact text decides and the capital goes first, yet both stay ahead of "B".
        QTest::newRow("case does not decide, numbers by value, exact text breaks ties")
            << QStringList{"b", "A", "a", "B", "_x", "10", "9", ".dot"}
            << QStringList{"_x", ".dot", "9", "10", "A", "a", "B", "b"};
        QTest::newRow("mixed-case words") << QStringList{"Zebra.bmp", "apple.BMP", "Mango.bmp", "banana.bmp"}
                                          << QStringList{"apple.BMP", "banana.bmp", "Mango.bmp", "Zebra.bmp"};
    }

    void sorting()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // The names are created out of order, and the default pattern lets them all through, so
        // the result depends on sorting alone.
        QVERIFY(MakeFiles(dir.path(), names));
        FileListBox list;
        list.SetPath(dir.path());
        QCOMPARE(Entries(list), expected);
    }

    // Paths that lead to no folder give PathNotFound, texts that are no path give PathFileAccess,
    // and a folder that may not be listed gives PermissionDenied.
    void badPathChangesNothing_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("needsPermissionCheck");
        QTest::newRow("missing folder") << "missing" << ErrCode::PathNotFound << false;
        QTest::newRow("a file") << "file.txt" << ErrCode::PathNotFound << false;
        QTest::newRow("below a file") << "file.txt/sub" << ErrCode::PathNotFound << false;
        QTest::newRow("empty") << "" << ErrCode::PathFileAccess << false;
        // The character after the NUL makes sure it sits inside the text. Cut off at the NUL, the
        // path would read "ok".
        QTest::newRow("embedded NUL") << QString("ok") + QChar(0) + "x" << ErrCode::PathFileAccess << false;
        QTest::newRow("no permission") << "locked" << ErrCode::PermissionDenied << true;
    }

    // A failed SetPath must keep the old path, entries and current index, so the list stays usable
    // after the error.
    void badPathChangesNothing()
    {
        QFETCH(QString, relative);
        QFETCH(int, code);
        QFETCH(bool, needsPermissionCheck);
        if (needsPermissionCheck && RunningAsRoot())
            QSKIP("root may list any folder, so the permission check cannot fail");
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"keep.bmp", "file.txt", "locked/inner.bmp"}));
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::Permissions()));
        FileListBox list;
        list.SetPath(dir.path());
        // Selects an entry first, because an index of -1 before and after would not show whether
        // the selection was kept.
        list.SetListIndex(0);
        // The empty row must reach SetPath as empty text. Joined to the temporary folder it would
        // name that folder and succeed.
        const QString target = relative.isEmpty() || relative.contains(QChar(0)) ? relative : dir.filePath(relative);
        try {
            list.SetPath(target);
            QFAIL("no error");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(list.Path(), Native(dir.path()));
        QCOMPARE(Entries(list), (QStringList{"file.txt", "keep.bmp"}));
        QCOMPARE(list.ListIndex(), 0);
        // Without these rights QTemporaryDir could not delete the file inside "locked".
        QVERIFY(QFile::setPermissions(dir.filePath("locked"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void pathIsCleanAbsoluteAndNative()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"sub"}));
        FileListBox list;
        // The ".." and the final separator must both be gone from Path(), leaving the plain
        // folder.
        list.SetPath(dir.path() + "/sub/../sub/");
        QCOMPARE(list.Path(), Native(dir.filePath("sub")));
    }

    void refreshAndSettingThePathReRead()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"one.bmp", "two.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        QVERIFY(MakeFiles(dir.path(), {"three.bmp"}));
        QVERIFY(QFile::remove(dir.filePath("one.bmp")));
        // The list does not follow the disk by itself: after one file is added and another removed
        // it still shows the old names, until Refresh.
        QCOMPARE(Entries(list), (QStringList{"one.bmp", "two.bmp"}));
        list.Refresh();
        QCOMPARE(Entries(list), (QStringList{"three.bmp", "two.bmp"}));

        QVERIFY(MakeFiles(dir.path(), {"four.bmp"}));
        // Setting the path it already has reads the folder again, so four.bmp appears without a
        // Refresh.
        list.SetPath(dir.path());
        QCOMPARE(Entries(list), (QStringList{"four.bmp", "three.bmp", "two.bmp"}));
    }

    // Refresh of a deleted folder empties the list without an error and keeps Path(), whereas
    // SetPath refuses a missing folder.
    void refreshOfAVanishedFolderListsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"gone/one.bmp"}));
        FileListBox list;
        list.SetPath(dir.filePath("gone"));
        QCOMPARE(list.ListCount(), 1);
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        list.Refresh();
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(list.Path(), Native(dir.filePath("gone")));
    }

    void newPatternReLists()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp", "b.jpg"}));
        FileListBox list;
        list.SetPath(dir.path());
        list.SetPattern("*.JPG");
        QCOMPARE(Entries(list), QStringList{"b.jpg"});
        QVERIFY(MakeFiles(dir.path(), {"c.jpg"}));
        // A new pattern reads the folder afresh instead of filtering the names already held: c.jpg
        // was created after the last read and is still listed.
        list.SetPattern("*.jpg;*.bmp");
        QCOMPARE(Entries(list), (QStringList{"a.bmp", "b.jpg", "c.jpg"}));
    }

    void largeFolder()
    {
        QTemporaryDir dir;
        QStringList names;
        // The number is 9999 - i, padded to four digits, and odd i gives "jpg". So i = 0 makes
        // IMG_9999.TXT, i = 1 makes IMG_9998.jpg and i = 9999 makes IMG_0000.jpg. The 5000 jpg
        // files carry the even numbers, with 9998 last at index 4999.
        for (int i = 0; i < 10000; ++i)
            names.append(QStringLiteral("IMG_%1.%2").arg(9999 - i, 4, 10, QChar(u'0')).arg(i % 2 ? "jpg" : "TXT"));
        QVERIFY(MakeFiles(dir.path(), names));
        FileListBox list;
        list.SetPattern("*.JPG");
        list.SetPath(dir.path());
        QCOMPARE(list.ListCount(), 5000);
        QCOMPARE(list.List(0), QStringLiteral("IMG_0000.jpg"));
        QCOMPARE(list.List(4999), QStringLiteral("IMG_9998.jpg"));
    }

    void selection()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp", "b.bmp", "c.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        // With no current entry FileName() is empty, not an error.
        QCOMPARE(list.FileName(), QString());
        list.SetSelected(0, true);
        list.SetSelected(2, true);
        QVERIFY(list.Selected(0));
        QVERIFY(!list.Selected(1));
        QVERIFY(list.Selected(2));
        list.SetSelected(0, false);
        QVERIFY(!list.Selected(0));

        // Setting the index selects that entry and drops the rest, so entry 2, selected above, is
        // cleared. SetSelected changes one entry and leaves the others alone.
        list.SetListIndex(1);
        QCOMPARE(list.ListIndex(), 1);
        QCOMPARE(list.FileName(), QStringLiteral("b.bmp"));
        QVERIFY(list.Selected(1));
        QVERIFY(!list.Selected(2));

        // A refresh forgets both the current entry and the selection, even though the same files
        // are listed again. Code that needs them must save them first.
        list.Refresh();
        QCOMPARE(list.ListIndex(), -1);
        QVERIFY(!list.Selected(1));
    }

    void indexOutsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("below") << -1;
        QTest::newRow("just past the end") << 3;
        QTest::newRow("far past the end") << 1000;
    }

    // The list has entries 0 to 2. Reading a name outside that range gives an empty string, while
    // asking for or changing the selection throws InvalidCall.
    void indexOutsideTheList()
    {
        QFETCH(int, index);
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp", "b.bmp", "c.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        QCOMPARE(list.List(index), QString());
        // Each lambda has a type of its own, so both are wrapped in std::function to fit in one
        // list and share the check below.
        for (const auto &call : {std::function<void()>([&] { (void)list.Selected(index); }),
                                 std::function<void()>([&] { list.SetSelected(index, true); })}) {
            try {
                call();
                QFAIL("no error");
            } catch (const KivoError &e) {
                QCOMPARE(e.code(), ErrCode::InvalidCall);
            }
        }
    }

    void userSelectsSeveralEntries()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Clicks the middle of a row. The position is worked out at each call from the laid-out
        // view, so the list must already be shown.
        const auto click = [&](int row, Qt::KeyboardModifiers keys) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, keys,
                              list.visualRect(list.model()->index(row, 0)).center());
        };
        click(0, {});
        click(2, Qt::ShiftModifier);
        QVERIFY(list.Selected(0) && list.Selected(1) && list.Selected(2) && !list.Selected(3));
        // Ctrl takes entry 1 out of the selection but still makes it the current one. FileName()
        // follows the current entry, so it gives b.bmp although that entry is not selected.
        click(1, Qt::ControlModifier);
        QVERIFY(list.Selected(0) && !list.Selected(1) && list.Selected(2) && !list.Selected(3));
        QCOMPARE(list.FileName(), QStringLiteral("b.bmp"));
        // A click without a modifier replaces the whole selection.
        click(3, {});
        QVERIFY(!list.Selected(0) && !list.Selected(2) && list.Selected(3));
    }

    void userEventsGoThroughTheRunner()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp", "b.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        QStringList handlers;
        QList<int> errors;
        list.SetEventRunner(RecordingRunner(handlers, errors));
        QList<Qt::MouseButton> buttons;
        QStringList opened;
        list.onMouseDown = [&](Qt::MouseButton button) { buttons.append(button); };
        list.onDblClick = [&] {
            // The name is stored before the throw, so the test can show both that the handler ran
            // on the right entry and that its error was caught.
            opened.append(list.FileName());
            throw KivoError(ErrCode::FileNotFound);
        };
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QPoint second = list.visualRect(list.model()->index(1, 0)).center();

        // Press and release are sent separately, and together they run one handler: the release
        // adds no entry.
        QTest::mousePress(list.viewport(), Qt::RightButton, {}, second);
        QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, second);
        QCOMPARE(buttons, QList<Qt::MouseButton>{Qt::RightButton});
        QCOMPARE(handlers, QStringList{"MouseDown"});

        DoubleClick(list.viewport(), second);
        QCOMPARE(opened, QStringList{"b.bmp"});
        // The double click adds a MouseDown for its press before the DblClick, which makes three
        // entries with the earlier right press. The thrown error ends up in the list of codes and
        // not in this test.
        QCOMPARE(handlers, (QStringList{"MouseDown", "MouseDown", "DblClick"}));
        QCOMPARE(errors, QList<int>{ErrCode::FileNotFound});
    }

    void errorsNeverLeaveAQtEvent()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"a.bmp"}));
        FileListBox list;
        list.SetPath(dir.path());
        // This runner catches nothing, so the handler's error comes back to the list box. Qt does
        // not support exceptions passing through its event handling, so the list box has to stop
        // it there.
        list.SetEventRunner([](const char *, const std::function<void()> &handler) { handler(); });
        list.onDblClick = [] { throw KivoError(ErrCode::FileNotFound); };
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Must be set up before the double click. It also works as a check, because Qt Test fails
        // the test if the announced message never arrives.
        QTest::ignoreMessage(QtCriticalMsg, "Unhandled error in the DblClick handler: Kivo error 53");
        DoubleClick(list.viewport(), list.visualRect(list.model()->index(0, 0)).center());
    }

private:
    // Lives as long as the test object, so the folder stays on disk through all tests and is
    // removed with the object.
    QTemporaryDir m_mixed;
};

QTEST_MAIN(tst_FileListBox)
#include "tst_FileListBox.moc"
