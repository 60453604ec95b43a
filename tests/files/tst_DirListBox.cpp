// SPDX-License-Identifier: MIT
#include "ListFixture.h"
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ListFixture;

namespace {

// Expected paths are built with '/', while Path() and List() answer in the platform's own form.
// Passing expectations through here lets one comparison work on any platform; where '/' is the
// native separator the text comes back unchanged.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Collects indexes 0 to ListCount() - 1, which cover the subfolders of the current folder. The
// current folder and its ancestors sit at negative indexes and so never appear here.
QStringList Subfolders(const DirListBox &list)
{
    QStringList paths;
    for (int i = 0; i < list.ListCount(); ++i)
        paths.append(list.List(i));
    return paths;
}

} // namespace

// Tests DirListBox against real folders made in a QTemporaryDir. Each test builds its own tree and
// list, so the tests share nothing but the process's current folder. A slot ending in _data fills
// a table, and Qt Test runs the slot of the same name once per row, with QFETCH reading the
// columns. Setting the path from code reports failure by throwing a KivoError, while opening by
// the user reports through an event runner. Tests about drives hand the list a function that
// returns invented drive roots.
class tst_DirListBox : public QObject
{
    Q_OBJECT

private slots:
    // The list is const, so the path can only come from the constructor. The expected value is the
    // process's current folder, which any test that moves it must put back.
    void startsInTheCurrentFolder()
    {
        const DirListBox list;
        QCOMPARE(list.Path(), Native(QDir::currentPath()));
    }

    // Reads one tree in two ways: through List(), where 0 and up are subfolders and -1 and down
    // climb from the current folder to the root, and through the tree widget's items. Both must
    // show the same order.
    void listsAncestorsThenSortedSubfolders()
    {
        QTemporaryDir dir;
        // The names tell sorting without regard to case from sorting by character code, which
        // would put Beta and Zeta before alpha.
        QVERIFY(MakeFolders(dir.path(), {"a/b/Zeta", "a/b/alpha", "a/b/Beta", "a/b/.hidden", "a/b/日本"}));
        QVERIFY(MakeFiles(dir.path(), {"a/b/file.txt"}));
        // A link is judged by its target: filelink points to a file and must be absent below,
        // while dirlink points to a folder and is listed among the subfolders.
        QVERIFY(QFile::link(dir.filePath("a/b/file.txt"), dir.filePath("a/b/filelink")));
        QVERIFY(QFile::link(dir.filePath("a/b/alpha"), dir.filePath("a/b/dirlink")));
        DirListBox list;
        const QString b = Native(dir.filePath("a/b"));
        list.SetPath(b);

        QCOMPARE(list.Path(), b);
        const QString child = b + QDir::separator();
        QCOMPARE(Subfolders(list), (QStringList{child + ".hidden", child + "alpha", child + "Beta", child + "dirlink",
                                                child + "Zeta", child + "日本"}));
        QCOMPARE(list.List(-1), b);
        QCOMPARE(list.List(-2), Native(dir.filePath("a")));
        QStringList chain;
        // Climbs from b and puts each parent in front, so the chain runs from the root down. The
        // parent of the root is the root itself, which ends the loop. The emptiness test must come
        // first, as first() needs an element. For /tmp/t/a/b the chain is /, /tmp, /tmp/t,
        // /tmp/t/a, /tmp/t/a/b.
        for (QString up = b; chain.isEmpty() || chain.first() != up; up = Native(QFileInfo(up).path()))
            chain.prepend(up);
        // With a chain of five, List(-5) is the root and List(-6) lies beyond it. An index outside
        // either end gives an empty string, not an error.
        QCOMPARE(list.List(-chain.size()), Native(QDir::rootPath()));
        QCOMPARE(list.List(-chain.size() - 1), QString());
        QCOMPARE(list.List(list.ListCount()), QString());

        // Each folder of the chain stands indented under the one above it; the
        // subfolders stand under the current one.
        QCOMPARE(list.topLevelItemCount(), 1);
        const QTreeWidgetItem *item = list.topLevelItem(0);
        QCOMPARE(item->text(0), Native(QDir::rootPath()));
        // Starts at 1 because the root was checked above and shows its full path, while the deeper
        // items show the last part of the name alone. The loop leaves item on the current folder,
        // which the checks after it rely on.
        for (qsizetype level = 1; level < chain.size(); ++level) {
            QCOMPARE(item->childCount(), 1);
            item = item->child(0);
            QCOMPARE(item->text(0), QFileInfo(chain.at(level)).fileName());
            QVERIFY(item->isExpanded());
        }
        QCOMPARE(list.currentItem(), item);
        QCOMPARE(item->childCount(), 6);
        // Child 2 is the entry List(2) names: .hidden is 0, alpha 1 and Beta 2.
        QCOMPARE(item->child(2)->text(0), QStringLiteral("Beta"));
        QVERIFY(!item->child(2)->icon(0).isNull());
    }

    // A relative path must be made absolute when it is set. The current folder has been put back
    // by the time Path() is read, so resolving it later would give another folder.
    // "sub/./deeper/.." comes down to "sub".
    void relativePathIsTakenFromTheCurrentFolder()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"sub/deeper"}));
        DirListBox list;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        list.SetPath("sub/./deeper/..");
        // Restored before the comparison, because a failing QCOMPARE leaves the test at once and
        // later tests would then run in a deleted folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(list.Path(), Native(dir.filePath("sub")));
    }

    void changeRunsOnceAndOnlyWhenChanged()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"one", "two"}));
        DirListBox list;
        list.SetPath(dir.filePath("one"));
        QStringList seen;
        // Attached after the first SetPath, so that move is not recorded. The handler reads Path()
        // itself, which shows that the new path is in place before onChange runs.
        list.onChange = [&] { seen.append(list.Path()); };

        list.SetPath(dir.filePath("two"));
        QCOMPARE(seen, QStringList{Native(dir.filePath("two"))});
        // Neither call is a change: the first repeats the path, and "one/../two/" cleans to the
        // same folder. The count stays at 1.
        list.SetPath(dir.filePath("two"));
        list.SetPath(dir.path() + "/one/../two/");
        QCOMPARE(seen.size(), 1);
        // The comparison is with the current folder, not with those visited earlier, so going back
        // to "one" counts again.
        list.SetPath(dir.filePath("one"));
        QCOMPARE(seen, (QStringList{Native(dir.filePath("two")), Native(dir.filePath("one"))}));
    }

    // One list drives the other through onChange. The pattern leaves out b.jpg, and c.bmp would
    // turn up if the file list were sent to the wrong folder.
    void changeChainsIntoTheFileList()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"pics/a.bmp", "pics/b.jpg", "other/c.bmp"}));
        DirListBox folders;
        FileListBox files;
        files.SetPattern("*.BMP");
        folders.onChange = [&] { files.SetPath(folders.Path()); };
        folders.SetPath(dir.filePath("pics"));
        QCOMPARE(files.Path(), Native(dir.filePath("pics")));
        QCOMPARE(files.ListCount(), 1);
        QCOMPARE(files.List(0), QStringLiteral("a.bmp"));
    }

    // An error thrown inside onChange passes out of SetPath to its caller, but the move stands:
    // Path() is already "two". A caller that catches an error therefore cannot conclude that the
    // path is unchanged.
    void errorOfTheChangeHandlerReachesTheSetter()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"one", "two"}));
        DirListBox list;
        list.SetPath(dir.filePath("one"));
        list.onChange = [] { throw KivoError(ErrCode::FileNotFound); };
        try {
            list.SetPath(dir.filePath("two"));
            QFAIL("no error");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::FileNotFound);
        }
        QCOMPARE(list.Path(), Native(dir.filePath("two")));
    }

    // Separates two kinds of refusal. A well-formed path that leads to no folder gives
    // PathNotFound, even when it names a file. Text that cannot serve as a path gives
    // PathFileAccess.
    void badPathChangesNothing_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("needsPermissionCheck");
        QTest::newRow("missing folder") << "missing" << ErrCode::PathNotFound << false;
        QTest::newRow("missing below missing") << "missing/deeper" << ErrCode::PathNotFound << false;
        QTest::newRow("a file") << "file.txt" << ErrCode::PathNotFound << false;
        QTest::newRow("below a file") << "file.txt/sub" << ErrCode::PathNotFound << false;
        QTest::newRow("empty") << "" << ErrCode::PathFileAccess << false;
        // The NUL is appended as a QChar because one inside the literal would end the text when it
        // is converted to a QString.
        QTest::newRow("embedded NUL") << QString("sub") + QChar(0) << ErrCode::PathFileAccess << false;
        // Common file systems allow 255 bytes or characters for one name, so 300 is refused for
        // its length and not reported as a missing folder.
        QTest::newRow("name too long") << QString(300, u'x') << ErrCode::PathFileAccess << false;
        QTest::newRow("no permission") << "locked" << ErrCode::PermissionDenied << true;
    }

    // A refused SetPath must leave the path, the entries and the change count as they were.
    void badPathChangesNothing()
    {
        QFETCH(QString, relative);
        QFETCH(int, code);
        QFETCH(bool, needsPermissionCheck);
        if (needsPermissionCheck && RunningAsRoot())
            QSKIP("root may list any folder, so the permission check cannot fail");
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"sub", "locked/inner"}));
        QVERIFY(MakeFiles(dir.path(), {"file.txt"}));
        // An empty permission set takes away reading, writing and entering. "locked" still shows
        // up as a subfolder, since listing it needs rights on its parent alone.
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::Permissions()));
        DirListBox list;
        list.SetPath(dir.path());
        int changes = 0;
        list.onChange = [&] { ++changes; };
        // Empty text and text with a NUL go in as they are. Joined to the temporary folder, empty
        // text would name that folder, which exists, and the row would raise no error.
        const QString target = relative.isEmpty() || relative.contains(QChar(0)) ? relative : dir.filePath(relative);
        try {
            list.SetPath(target);
            QFAIL("no error");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(list.Path(), Native(dir.path()));
        QCOMPARE(Subfolders(list), (QStringList{Native(dir.filePath("locked")), Native(dir.filePath("sub"))}));
        QCOMPARE(changes, 0);
        // "locked" holds a folder, so it must be readable and writable again before QTemporaryDir
        // can remove the tree.
        QVERIFY(QFile::setPermissions(dir.filePath("locked"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void folderOnAGoneDrive_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("its root") << "Gone";
        QTest::newRow("a folder on it") << "Gone/pics";
    }

    // "Gone" is named as a drive but never created. The same missing folder off any such drive
    // would give PathNotFound; here the drive's root is absent, so both rows expect
    // DeviceUnavailable and the list stays on A.
    void folderOnAGoneDrive()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A"}));
        const QStringList drives{Native(QDir::rootPath()), Native(dir.filePath("A")), Native(dir.filePath("Gone"))};
        DirListBox list(nullptr, [drives] { return drives; });
        list.SetPath(dir.filePath("A"));
        try {
            list.SetPath(dir.filePath(relative));
            QFAIL("no error");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::DeviceUnavailable);
        }
        QCOMPARE(list.Path(), Native(dir.filePath("A")));
    }

    // Two temporary folders stand in for two drives. Each step is
    // "set>expected" (paths relative to the temporary folder) or "rm:folder".
    void remembersTheLastFolderOfEachDrive_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("a drive not yet visited shows its root") << QStringList{"A/x/y>A/x/y", "B>B"};
        // Asking for the root of another drive leads to the folder last shown there. After A/x/y
        // and B/p, "A" gives A/x/y, and "B" then gives B/p.
        QTest::newRow("back to a drive goes to its last folder")
            << QStringList{"A/x/y>A/x/y", "B/p>B/p", "A>A/x/y", "B>B/p"};
        // The memory serves only a move from one drive to another. When A is asked for while the
        // list is on A, it means the root itself.
        QTest::newRow("the root of the current drive is the root") << QStringList{"A/x/y>A/x/y", "A>A"};
        QTest::newRow("the last folder is the latest one") << QStringList{"A/x/y>A/x/y", "A/x>A/x", "B>B", "A>A/x"};
        QTest::newRow("a folder below a root is taken as it is") << QStringList{"A/x/y>A/x/y", "B/p>B/p", "A/x>A/x"};
        // The folder is removed while the list stands on B, so the loss shows only on the way
        // back, where the root of A replaces it without an error.
        QTest::newRow("a last folder that is gone gives the root")
            << QStringList{"A/x/y>A/x/y", "B>B", "rm:A/x/y", "A>A"};
    }

    void remembersTheLastFolderOfEachDrive()
    {
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A/x/y", "B/p"}));
        const QStringList drives{Native(QDir::rootPath()), Native(dir.filePath("A")), Native(dir.filePath("B"))};
        // One list serves all steps of a row, since its memory of earlier steps is what is tested.
        // The next row starts with a new one.
        DirListBox list(nullptr, [drives] { return drives; });
        for (const QString &step : steps) {
            if (step.startsWith("rm:")) {
                QVERIFY(QDir(dir.filePath(step.mid(3))).removeRecursively());
                continue;
            }
            // "B>B/p" splits into the path to set, "B", and the path expected afterwards, "B/p".
            const QStringList parts = step.split(u'>');
            list.SetPath(dir.filePath(parts.at(0)));
            QCOMPARE(list.Path(), Native(dir.filePath(parts.at(1))));
        }
    }

    // Refresh reads the current folder again without running onChange. If that folder has been
    // deleted, the list empties and Path() keeps the old value, whereas SetPath would refuse a
    // missing folder.
    void refreshPicksUpNewFoldersWithoutAChange()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"cur/old"}));
        DirListBox list;
        list.SetPath(dir.filePath("cur"));
        int changes = 0;
        list.onChange = [&] { ++changes; };
        QVERIFY(MakeFolders(dir.path(), {"cur/New"}));
        list.Refresh();
        QCOMPARE(Subfolders(list), (QStringList{Native(dir.filePath("cur/New")), Native(dir.filePath("cur/old"))}));

        QVERIFY(QDir(dir.filePath("cur")).removeRecursively());
        list.Refresh();
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(list.Path(), Native(dir.filePath("cur")));
        QCOMPARE(changes, 0);
    }

    void userOpensAnEntry_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }

    void userOpensAnEntry()
    {
        QFETCH(bool, byKeyboard);
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A/x/y", "B/p/gone"}));
        const QStringList drives{Native(QDir::rootPath()), Native(dir.filePath("A")), Native(dir.filePath("B"))};
        DirListBox list(nullptr, [drives] { return drives; });
        list.resize(400, 600);
        list.SetPath(dir.filePath("A/x/y"));
        // B has not been visited, so the list shows its root and p is among the entries. Both
        // moves come before the runner and onChange are attached and are not counted.
        list.SetPath(dir.filePath("B"));
        QStringList handlers;
        QList<int> errors;
        list.SetEventRunner(RecordingRunner(handlers, errors));
        int changes = 0;
        list.onChange = [&] { ++changes; };
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // Finds an entry by its shown text at any depth. A QVERIFY that fails in here leaves the
        // lambda, not the test, though the test is still marked as failed.
        const auto open = [&](const QString &name) {
            QTreeWidgetItem *item = list.findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
            QVERIFY(item);
            if (byKeyboard) {
                // Enter acts on the current item, so it has to be set first. A double click finds
                // its item by position.
                list.setCurrentItem(item);
                QTest::keyClick(&list, Qt::Key_Return);
            } else {
                DoubleClick(list.viewport(), list.visualItemRect(item).center());
            }
        };
        open("p");
        QCOMPARE(list.Path(), Native(dir.filePath("B/p")));
        QCOMPARE(changes, 1);

        // A folder that went away after it was listed is refused through the runner.
        QVERIFY(QDir(dir.filePath("B/p/gone")).removeRecursively());
        open("gone");
        QCOMPARE(list.Path(), Native(dir.filePath("B/p")));
        QCOMPARE(errors, QList<int>{ErrCode::PathNotFound});

        // Opening the folder shown changes nothing.
        open("p");
        QCOMPARE(changes, 1);

        // The root entry opens the root itself, although the list remembers the
        // folder it started in on that drive.
        QVERIFY(Native(QDir::currentPath()) != Native(QDir::rootPath()));
        open(Native(QDir::rootPath()));
        QCOMPARE(list.Path(), Native(QDir::rootPath()));
        QCOMPARE(changes, 2);
        // The runner is used for all four openings, including the refused one and the one that
        // moved nowhere, while onChange itself ran twice.
        QCOMPARE(handlers, (QStringList{"Change", "Change", "Change", "Change"}));
    }

    // A press runs onMouseDown through the runner, with the button passed along, and a single
    // click opens nothing, so Path() stays.
    void mouseDownGoesThroughTheRunner()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"sub"}));
        DirListBox list;
        list.SetPath(dir.path());
        QStringList handlers;
        QList<int> errors;
        list.SetEventRunner(RecordingRunner(handlers, errors));
        QList<Qt::MouseButton> buttons;
        list.onMouseDown = [&](Qt::MouseButton button) { buttons.append(button); };
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, list.visualItemRect(list.currentItem()).center());
        QCOMPARE(buttons, QList<Qt::MouseButton>{Qt::MiddleButton});
        QCOMPARE(handlers, QStringList{"MouseDown"});
        QCOMPARE(list.Path(), Native(dir.path()));
    }
};

// With Qt Widgets linked in, this main() creates the QApplication that widgets need. The moc
// include below it is required because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(tst_DirListBox)
#include "tst_DirListBox.moc"
