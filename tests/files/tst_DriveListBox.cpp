// SPDX-License-Identifier: MIT
#include "ListFixture.h"
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ListFixture;

namespace {

// Puts an expected path into the form that Drive(), Path() and the combo box texts use, so the
// comparisons hold whatever the platform's separator is.
QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Takes the texts in row order, so comparing the result with a drive list checks content and order
// together.
QStringList Items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

} // namespace

// Tests the two functions that know about drives, DriveOf and MountedDrives, and then DriveListBox
// alone and as the head of a chain that moves a folder list and a file list. Most tests pass in a
// function returning temporary folders as drive roots, so drives can vanish or be unreadable at
// will. Those that use the machine's real drives check general properties or compare with
// MountedDrives. SetDrive called from code throws on failure, while a choice by the user goes
// through the event runner.
class tst_DriveListBox : public QObject
{
    Q_OBJECT

private slots:
    void driveOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // "T" stands for the temporary folder; the drives are "/", T/usb,
        // T/usb/inner and T/Cam.
        QTest::newRow("a drive root") << "T/usb"
                                      << "T/usb";
        QTest::newRow("with a final separator") << "T/usb/"
                                                << "T/usb";
        // The lookup works on the text of the path: neither this file nor the drive folders are
        // created for this test.
        QTest::newRow("a missing path on a drive") << "T/usb/pics/none.bmp"
                                                   << "T/usb";
        // Both T/usb and T/usb/inner contain this path, and the deeper root must win.
        QTest::newRow("a drive inside a drive") << "T/usb/inner/deep"
                                                << "T/usb/inner";
        // The ".." is resolved first, giving T/Cam/x. Matching the raw text would find T/usb.
        QTest::newRow("cleaned before it is looked up") << "T/usb/../Cam/x"
                                                        << "T/Cam";
        // "T/usb2" begins with the text "T/usb", but a root matches only up to a separator, so the
        // path falls back to "/".
        QTest::newRow("a longer name is another folder") << "T/usb2/x"
                                                         << "/";
        QTest::newRow("the file system root") << "/"
                                              << "/";
        // Text that is no usable path yields an empty string, not the file system root.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("embedded NUL") << QString("T/usb") + QChar(0) << "";
    }

    void driveOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Takes its argument by value because replace() edits the string in place. Texts without
        // "T/", such as "/" and the empty one, pass through with no temporary folder put in.
        const auto real = [&](QString text) { return Native(text.replace(QStringLiteral("T/"), dir.path() + '/')); };
        const QStringList drives{Native(QDir::rootPath()), real("T/Cam"), real("T/usb"), real("T/usb/inner")};
        QCOMPARE(DriveOf(real(path), drives), real(expected));
    }

    // The one drive given is A and x lies beside it, so no listed root matches. The answer is the
    // file system root even though that root is not in the list.
    void pathOnNoDriveGivesItsOwnRoot()
    {
        QTemporaryDir dir;
        QCOMPARE(DriveOf(dir.filePath("x"), {Native(dir.filePath("A"))}), Native(QDir::rootPath()));
    }

    // The drives differ from machine to machine, so this checks what must hold anywhere: the root
    // is there, the list is sorted without duplicates, each entry is a folder, and the system's
    // own mounts such as /proc or tmpfs are left out.
    void mountedDrives()
    {
        const QStringList drives = MountedDrives();
        QVERIFY(drives.contains(Native(QDir::rootPath())));
        // Sorting a copy and dropping its duplicates changes nothing if the list was already in
        // order and unique, so one comparison proves both.
        QStringList sorted = drives;
        sorted.sort();
        sorted.removeDuplicates();
        QCOMPARE(drives, sorted);
        for (const QString &root : drives) {
            QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys") && !root.startsWith("/dev"),
                     qPrintable(root));
            const QByteArray type = QStorageInfo(root).fileSystemType();
            QVERIFY2(type != "tmpfs" && type != "cgroup" && type != "devpts", qPrintable(root));
        }
        // Ties the two functions together: the drive found for a real folder must be one that the
        // list offers.
        QVERIFY(drives.contains(DriveOf(QDir::currentPath())));
    }

    void startsOnTheDriveOfTheCurrentFolder()
    {
        const DriveListBox box;
        QCOMPARE(box.Drive(), DriveOf(QDir::currentPath()));
        QCOMPARE(box.currentText(), box.Drive());
        QCOMPARE(Items(box), MountedDrives());
    }

    // Temporary folders stand in for the drives A, B, C and Gone, whose root
    // has gone away. The list starts on A.
    void setDrive_data()
    {
        // A code of 0 means that no error is expected. "expected" is the drive shown afterwards,
        // which is T/A in each row that fails.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("needsPermissionCheck");
        QTest::newRow("another drive") << "T/B"
                                       << "T/B" << 0 << false;
        // The path is reduced to its drive root, so the file need not exist. What counts is that B
        // itself can be read.
        QTest::newRow("any path stands for its drive") << "T/B/sub/missing.bmp"
                                                       << "T/B" << 0 << false;
        QTest::newRow("the same drive") << "T/A"
                                        << "T/A" << 0 << false;
        QTest::newRow("a folder on the same drive") << "T/A/sub"
                                                    << "T/A" << 0 << false;
        QTest::newRow("a drive whose root is gone") << "T/Gone"
                                                    << "T/A" << ErrCode::DeviceUnavailable << false;
        // DriveOf would answer with the file system root for this path, but the test's drive list
        // leaves that root out, so SetDrive refuses it.
        QTest::newRow("a path on no drive") << "T/elsewhere"
                                            << "T/A" << ErrCode::DeviceUnavailable << false;
        QTest::newRow("empty") << ""
                               << "T/A" << ErrCode::PathFileAccess << false;
        QTest::newRow("embedded NUL") << QString("T/B") + QChar(0) << "T/A" << ErrCode::PathFileAccess << false;
        QTest::newRow("a root that cannot be read") << "T/C"
                                                    << "T/A" << ErrCode::DiskNotReady << true;
    }

    void setDrive()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QFETCH(int, code);
        QFETCH(bool, needsPermissionCheck);
        if (needsPermissionCheck && RunningAsRoot())
            QSKIP("root may list any folder, so a root cannot be made unreadable");
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A/sub", "B", "C"}));
        // C exists but cannot be listed, which gives DiskNotReady. Gone is never created, which
        // gives DeviceUnavailable.
        QVERIFY(QFile::setPermissions(dir.filePath("C"), QFileDevice::Permissions()));
        const auto real = [&](QString text) { return Native(text.replace(QStringLiteral("T/"), dir.path() + '/')); };
        const QStringList drives{real("T/A"), real("T/B"), real("T/C"), real("T/Gone")};
        DriveListBox box(nullptr, [drives] { return drives; });
        // Puts the box on a known drive before onChange is attached, so this move is not counted.
        box.SetDrive(real("T/A"));
        int changes = 0;
        box.onChange = [&] {
            ++changes;
            // Shows that Drive() already gives the new drive while the handler runs. If this fails
            // it leaves the handler alone, and the test goes on to the checks below.
            QCOMPARE(box.Drive(), real(expected));
        };
        try {
            box.SetDrive(real(value));
            // Reached only when SetDrive did not throw, so a row that expects an error fails here.
            QCOMPARE(code, 0);
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(box.Drive(), real(expected));
        QCOMPARE(box.currentText(), real(expected));
        QCOMPARE(Items(box), drives);
        // An expected T/A means either a refusal or a drive that was already chosen, and neither
        // may run onChange. The rows ending on T/B expect exactly one run.
        QCOMPARE(changes, real(expected) == real("T/A") ? 0 : 1);
        // Makes C readable again before QTemporaryDir clears the tree.
        QVERIFY(QFile::setPermissions(dir.filePath("C"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    void refreshFollowsTheDrivesWithoutAChange()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A", "B", "Stick"}));
        QStringList drives{Native(dir.filePath("A")), Native(dir.filePath("B"))};
        // Captured by reference, unlike in the other tests, so that changing the variable later
        // changes what the box reads next.
        DriveListBox box(nullptr, [&drives] { return drives; });
        box.SetDrive(dir.filePath("B"));
        int changes = 0;
        box.onChange = [&] { ++changes; };

        drives.append(Native(dir.filePath("Stick")));
        box.Refresh();
        QCOMPARE(Items(box), drives);
        // The chosen drive stays listed and chosen while it is gone.
        drives = {Native(dir.filePath("A")), Native(dir.filePath("Stick"))};
        box.Refresh();
        // The source now returns A and Stick alone. B is kept because it is chosen, and it stands
        // in its sorted place between them.
        QCOMPARE(Items(box),
                 (QStringList{Native(dir.filePath("A")), Native(dir.filePath("B")), Native(dir.filePath("Stick"))}));
        QCOMPARE(box.Drive(), Native(dir.filePath("B")));
        QCOMPARE(box.currentText(), box.Drive());

        // Opening the drop-down reads the drives again.
        box.SetDrive(dir.filePath("A"));
        // With A chosen, nothing holds B in the list any more, so the read made by opening the
        // drop-down leaves A alone.
        drives = {Native(dir.filePath("A"))};
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QCOMPARE(Items(box), drives);
        box.hidePopup();
        // The one change is the SetDrive to A. Neither Refresh nor the drop-down runs onChange,
        // even when the entries differ.
        QCOMPARE(changes, 1);
    }

    // The user's choice runs the chain the main window builds: the drive list
    // moves the folder list to the drive (to its last folder there), which
    // moves the file list.
    void userChoiceRunsTheChainThroughTheRunner()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFiles(dir.path(), {"A/x/one.bmp", "B/two.bmp", "B/three.bmp"}));
        const QStringList drives{Native(QDir::rootPath()), Native(dir.filePath("A")), Native(dir.filePath("B"))};
        // Both boxes share one source, so the root chosen in the drive list is also a drive root
        // to the folder list. Its memory of the last folder depends on that match.
        const DriveSource source = [drives] { return drives; };
        DriveListBox drive(nullptr, source);
        DirListBox folders(nullptr, source);
        FileListBox files;
        QStringList handlers;
        QList<int> errors;
        drive.SetEventRunner(RecordingRunner(handlers, errors));
        QStringList trace;
        drive.onChange = [&] {
            trace.append("drive " + drive.Drive());
            folders.SetPath(drive.Drive());
        };
        folders.onChange = [&] {
            trace.append("folder " + folders.Path());
            files.SetPath(folders.Path());
        };
        drive.SetDrive(dir.filePath("A"));
        // Leaves A/x as the last folder on A, which the Up key below must bring back. The trace is
        // then cleared of these preparing moves.
        folders.SetPath(dir.filePath("A/x"));
        trace.clear();
        drive.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drive));

        // The entries are the root, A and B, so Down moves from A to B. On a closed combo box the
        // arrow key makes the choice at once.
        QTest::keyClick(&drive, Qt::Key_Down);
        QCOMPARE(drive.Drive(), Native(dir.filePath("B")));
        // The drive handler writes its line before it calls SetPath, so the drive comes first and
        // the folder move nested inside it second.
        QCOMPARE(trace, (QStringList{"drive " + Native(dir.filePath("B")), "folder " + Native(dir.filePath("B"))}));
        QCOMPARE(files.ListCount(), 2);

        QTest::keyClick(&drive, Qt::Key_Up);
        // The drive list hands over the plain root of A, and the folder list turns it into A/x.
        QCOMPARE(folders.Path(), Native(dir.filePath("A/x")));
        QCOMPARE(files.List(0), QStringLiteral("one.bmp"));
        // The runner was attached before the SetDrive call, yet just the two key presses are
        // recorded: a change made from code runs its handler without the runner.
        QCOMPARE(handlers, (QStringList{"Change", "Change"}));
        QVERIFY(errors.isEmpty());
    }

    // A drive chosen by the user is taken as it is; the folder list's move
    // to it reports that it is gone, naming the chosen drive.
    void userChoiceOfAGoneDrive()
    {
        QTemporaryDir dir;
        QVERIFY(MakeFolders(dir.path(), {"A"}));
        const QStringList drives{Native(dir.filePath("A")), Native(dir.filePath("Gone"))};
        const DriveSource source = [drives] { return drives; };
        DriveListBox drive(nullptr, source);
        DirListBox folders(nullptr, source);
        drive.SetDrive(dir.filePath("A"));
        folders.SetPath(dir.filePath("A"));
        QStringList handlers;
        QList<int> errors;
        drive.SetEventRunner(RecordingRunner(handlers, errors));
        drive.onChange = [&] { folders.SetPath(drive.Drive()); };
        drive.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drive));

        // The arrow key selects Gone without the check SetDrive makes. The folder list then throws
        // inside onChange, the runner records the code, and the two boxes end on different drives:
        // Gone here, A in the folder list.
        QTest::keyClick(&drive, Qt::Key_Down);
        QCOMPARE(drive.Drive(), Native(dir.filePath("Gone")));
        QCOMPARE(errors, QList<int>{ErrCode::DeviceUnavailable});
        QCOMPARE(folders.Path(), Native(dir.filePath("A")));
    }
};

QTEST_MAIN(tst_DriveListBox)
#include "tst_DriveListBox.moc"
