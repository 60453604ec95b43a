// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/FileDragData.h"
#include "controls/GraphicCheckBox.h"
#include "controls/TextBox.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif

namespace {

// The tests read the course of an operation from these names: kTakenIn sounds for each file copied
// or handed over, kWarning goes with a refusal, and kStep closes a drop on the file list or marks
// a mode switch.
const QString kTakenIn = QStringLiteral("EFFECT1.WAV");
const QString kStep = QStringLiteral("EFFECT7.WAV");
const QString kWarning = QStringLiteral("EFFECT8.WAV");

// A file that cannot be opened gives the same empty result as an empty file, so two missing files
// compare equal. Tests that compare bytes therefore also check the names with everythingIn().
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system files are included so that a leftover temporary file shows up too. Subfolders
// are left out, and the result is in name order whatever order the files were written in.
QStringList everythingIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The URLs keep the order of the paths. Drag events hold only a pointer to the data, so the caller
// must keep the returned object alive until the events have been handled.
std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Where a drag arrives: the list's viewport, as Qt delivers it.
QWidget *dropSurface(QAbstractScrollArea *list)
{
    return list->viewport();
}

// A drag that enters and moves over the widget; true when it would be
// taken, and then only as a copy.
bool dragOver(QWidget *target, const QMimeData &data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    const QPointF at(10, 10);
    // sendEvent delivers at once, so the widget's answer can be read from the event object as soon
    // as the call returns.
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // Entering and moving are answered separately; a widget that takes the first and refuses the
    // second does not count as taking the drag.
    const bool taken = enter.isAccepted() && move.isAccepted();
    if (taken) {
        if (enter.dropAction() != Qt::CopyAction || move.dropAction() != Qt::CopyAction)
            return false;
    }
    // The leave event closes this trial drag, so a drop() on the same widget afterwards begins
    // with an enter event of its own.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return taken;
}

// A whole drop: enter, move and drop, then the handler the drop queued.
bool drop(QWidget *target, const QMimeData &data)
{
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    // The files are handled in a queued call, not inside the drop event. Without this the checks
    // on files, sounds and messages would run before that work was done.
    QCoreApplication::processEvents();
    // Tells only that the event was accepted as a copy, not that the files were copied: a drop
    // whose files are refused with a message still returns true.
    return dropped.isAccepted() && dropped.dropAction() == Qt::CopyAction;
}

// The program showing a folder of pictures, and another folder that files
// are dropped from. Every file has bytes of its own.
struct DropProgram
{
    // The pictures and the stored folder must be in place before Start(). Without a folder of its
    // own the program shows `dir`; failedCopyLeavesNoPartialFile passes a mount point instead.
    explicit DropProgram(const QStringList &shown, const QString &folder = {})
        : program(home)
    {
        target = folder.isEmpty() ? dir.path() : folder;
        // Each picture is one pixel wider than the one before, 10, 11, 12 and so on, which gives
        // every file different bytes.
        for (int i = 0; i < shown.size(); ++i)
            WritePicture(QDir(target).filePath(shown[i]), 10 + i, 8);
        home.store(QStringLiteral("Dir"), target);
        // Kept in a field because QVERIFY cannot stop a test from inside a constructor; each test
        // checks it first.
        started = program.Start();
        // Sounds played while starting are dropped, so the tests can compare the complete list of
        // sounds.
        program.sound.played.clear();
    }
    frmMain &F1() { return program.F1(); }
    AppState &S() { return program.app().S; }
    // A picture, or for another type a few bytes of text, to be dropped.
    QString source(const QString &name, int width = 30)
    {
        // Two .bmp sources of the same width get the same content, so a test that compares several
        // of them passes different widths. Other types hold their own name as text.
        const QString path = sources.filePath(name);
        if (name.endsWith(QLatin1String(".bmp"))) {
            WritePicture(path, width, 9, Qt::blue);
        } else {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("dropped " + name.toUtf8());
        }
        return path;
    }
    QString there(const QString &name) const { return QDir(target).filePath(name); }
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < F1().File1->ListCount(); ++i)
            names << F1().File1->List(i);
        return names;
    }
    // Reads the name boxes from the first slot on; a slot without a picture gives an empty string.
    QStringList names(int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << F1().ImageName[i]->Text();
        return texts;
    }
    int count(const QString &effect) const { return int(program.sound.played.count(effect)); }

    // The order of these members matters. `home` is built before `program`, which takes it in its
    // constructor, and destruction runs backwards, so the program is gone before its settings and
    // folders are removed.
    QTemporaryDir dir;
    QTemporaryDir sources;
    QString target;
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// Files dropped in from other programs, and files dragged out to them,
// through the whole program on real files.
class tst_Drops : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    // --- Dropping on the file list --------------------------------------

    void threeFilesAreCopiedInDropOrder()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        // The drop order d, b, c differs from the name order that the list is expected to show
        // afterwards.
        const QStringList dropped{f.source("d.bmp", 31), f.source("b.bmp", 32), f.source("c.bmp", 33)};
        const auto data = filesData(dropped);
        QVERIFY(dragOver(dropSurface(f.F1().File1), *data));
        QVERIFY(drop(dropSurface(f.F1().File1), *data));

        // One sound for each copied file, then a single kStep after the last.
        QCOMPARE(f.program.sound.played, (QStringList{kTakenIn, kTakenIn, kTakenIn, kStep}));
        for (const QString &path : dropped)
            QCOMPARE(bytesOf(f.there(QFileInfo(path).fileName())), bytesOf(path));
        QCOMPARE(everythingIn(f.target), (QStringList{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        // Page 1 of the folder, with the new files.
        QCOMPARE(f.listed(), (QStringList{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        QCOMPARE(f.S().PageStart, 0);
        // Asking for one box more than there are files shows that the fifth slot stays empty.
        QCOMPARE(f.names(5), (QStringList{"a.bmp", "b.bmp", "c.bmp", "d.bmp", ""}));
        QCOMPARE(f.F1().ExImage1[3]->ToolTipText(), f.there(QStringLiteral("d.bmp")));
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void sameNameIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("shown by the list") << QStringLiteral("b.bmp");
        // b.txt is in the folder but not in the list, so the check for an existing name has to
        // look at the folder itself.
        QTest::newRow("hidden by the pattern") << QStringLiteral("b.txt");
    }
    void sameNameIsNeverReplaced()
    {
        QFETCH(QString, name);
        DropProgram f({"b.bmp"});
        QVERIFY(f.started);
        QFile existing(f.there(QStringLiteral("b.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own notes");
        existing.close();
        // The bytes are read before the drop, since a replaced file would leave nothing to compare
        // with.
        const QByteArray before = bytesOf(f.there(name));
        // The second file must still arrive: a name already present costs only that one file, not
        // the rest of the drop.
        const QStringList dropped{f.source(name), f.source(QStringLiteral("c.bmp"), 40)};

        QVERIFY(drop(dropSurface(f.F1().File1), *filesData(dropped)));
        QCOMPARE(f.program.messages.texts(),
                 QStringList{QStringLiteral("既に［") + name + QStringLiteral("］は登録されています")});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("二重登録警告"));
        QCOMPARE(bytesOf(f.there(name)), before);
        QCOMPARE(bytesOf(f.there(QStringLiteral("c.bmp"))), bytesOf(dropped[1]));
        // The warning is for the file refused, kTakenIn for c.bmp, and kStep still closes the
        // drop.
        QCOMPARE(f.program.sound.played, (QStringList{kWarning, kTakenIn, kStep}));
        QCOMPARE(everythingIn(f.target), (QStringList{"b.bmp", "b.txt", "c.bmp"}));
    }

    void folderAmongFilesIsRefused()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        QVERIFY(QDir(f.sources.path()).mkdir(QStringLiteral("sub")));
        // The folder stands between two files, so the test shows that files before and after it
        // are both copied.
        const QStringList dropped{f.source(QStringLiteral("x.bmp")), f.sources.filePath(QStringLiteral("sub")),
                                  f.source(QStringLiteral("y.bmp"), 41)};
        QVERIFY(drop(dropSurface(f.F1().File1), *filesData(dropped)));
        QCOMPARE(f.program.messages.texts(), QStringList{QStringLiteral("ﾌｫﾙﾀﾞはﾄﾞﾛｯﾌﾟできません。 ")});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("FileType=016"));
        QCOMPARE(f.program.messages.shown[0].icon, Msg::Exclamation);
        QCOMPARE(f.program.sound.played, (QStringList{kTakenIn, kWarning, kTakenIn, kStep}));
        QCOMPARE(everythingIn(f.target), (QStringList{"a.bmp", "x.bmp", "y.bmp"}));
    }

    void notFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("a picture") << QStringLiteral("image");
        QTest::newRow("an http URL") << QStringLiteral("http");
        QTest::newRow("a local file among http URLs") << QStringLiteral("mixed");
        QTest::newRow("a file offered as a move only") << QStringLiteral("move");
    }
    void notFilesAreRefused()
    {
        QFETCH(QString, kind);
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        // The file really exists, so a refusal below is due to the kind of data offered and not to
        // a missing file.
        const QString file = f.source(QStringLiteral("n.bmp"));
        QMimeData data;
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        if (kind == QLatin1String("text"))
            data.setText(file);
        if (kind == QLatin1String("image"))
            data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        if (kind == QLatin1String("http"))
            data.setUrls({QUrl(QStringLiteral("http://example.invalid/n.bmp"))});
        // A single URL that is not local makes the lists refuse the whole drag, the local file
        // included.
        if (kind == QLatin1String("mixed"))
            data.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("http://example.invalid/m.bmp"))});
        if (kind == QLatin1String("move")) {
            data.setUrls({QUrl::fromLocalFile(file)});
            actions = Qt::MoveAction;
        }
        for (QWidget *target : {dropSurface(f.F1().File1), dropSurface(f.F1().Dir1)})
            QVERIFY(!dragOver(target, data, actions));
        // drop() offers copy and move in every case, so it cannot stand for the move-only row;
        // that row is covered by dragOver() alone.
        if (kind != QLatin1String("move"))
            QVERIFY(!drop(dropSurface(f.F1().File1), data));
        QCOMPARE(everythingIn(f.target), QStringList{"a.bmp"});
        // Data of the wrong kind is turned away silently, unlike a folder among files, which
        // brings a message and a warning sound.
        QVERIFY(f.program.sound.played.isEmpty());
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void copyOntoItselfStops()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        // A file the list does not show, dropped into its own folder.
        QFile self(f.there(QStringLiteral("z.txt")));
        QVERIFY(self.open(QIODevice::WriteOnly));
        self.write("same");
        self.close();
        // The file that cannot be copied comes first, so later.bmp shows whether the drop goes on
        // after it.
        const QStringList dropped{f.there(QStringLiteral("z.txt")), f.source(QStringLiteral("later.bmp"))};
        QVERIFY(drop(dropSurface(f.F1().File1), *filesData(dropped)));
        // z.txt also exists under its own name in the target, yet the message is the one for
        // copying onto itself: that case is recognised ahead of the duplicate name.
        QCOMPARE(f.program.messages.texts(), QStringList{QStringLiteral("ｿｰｽとｺﾋﾟｰ先が一緒なので、ｺﾋﾟｰできません。")});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("Kivo"));
        // There is no kTakenIn and no closing kStep: the drop stops at this file, while after a
        // duplicate name it would go on to the next.
        QCOMPARE(f.program.sound.played, QStringList{kWarning});
        QCOMPARE(bytesOf(f.there(QStringLiteral("z.txt"))), QByteArray("same"));
        QCOMPARE(everythingIn(f.target), (QStringList{"a.bmp", "z.txt"}));
        QVERIFY(!f.program.ended());
    }

    void failedCopyLeavesNoPartialFile()
    {
#ifdef Q_OS_WIN
        QSKIP("needs a small file system of its own");
#else
        QTemporaryDir mountPoint;
        const QByteArray where = QFile::encodeName(mountPoint.path());
        // Mounting needs rights that an ordinary user may not have; the test is then skipped, not
        // failed.
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs is not permitted here");
        // The guard unmounts on every way out, also when a check fails and returns early. It is
        // declared after mountPoint and before the program, so the program goes first, then the
        // mount, then the directory.
        struct Unmount
        {
            QByteArray path;
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount{where};
        // No pictures are put there, so nearly all of the 64 KB is free when the copy begins.
        DropProgram f({}, mountPoint.path());
        QVERIFY(f.started);
        // 400 x 300 pixels at three bytes or more each make at least 360,000 bytes, over five
        // times the 65,536 of the file system, so the copy must run out of room.
        QImage big(400, 300, QImage::Format_RGB32);
        big.fill(Qt::green);
        const QString source = f.sources.filePath(QStringLiteral("big.bmp"));
        QVERIFY(big.save(source));
        QVERIFY(QFileInfo(source).size() > 64 * 1024);
        drop(dropSurface(f.F1().File1), *filesData({source}));
        // A full disk is no code of its own: the fatal report ends the
        // program, and nothing of the file stays behind.
        QVERIFY(f.program.ended());
        // value(0) gives an empty string when there was no message, so the check fails cleanly and
        // does not index an empty list.
        QVERIFY(f.program.messages.texts().value(0).contains(QStringLiteral("File1.OLEDragDrop")));
        QCOMPARE(everythingIn(mountPoint.path()), QStringList());
#endif
    }

    // --- Dropping on the folder list ------------------------------------

    void folderListTakesFoldersOnly()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        const QString file = f.source(QStringLiteral("f.bmp"));
        // The folder list accepts the drop event itself; that this is a file and not a folder is
        // found only by the queued handler, which answers with a message and leaves the path as it
        // was.
        QVERIFY(drop(dropSurface(f.F1().Dir1), *filesData({file})));
        QCOMPARE(f.program.messages.texts(), QStringList{QStringLiteral("ﾌｫﾙﾀﾞｰしかﾄﾞﾛｯﾌﾟできません。 ")});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("FileType=000"));
        QCOMPARE(f.F1().Dir1->Path(), QDir::toNativeSeparators(f.target));
        QCOMPARE(f.program.sound.played, QStringList{kWarning});

        // Only the sounds are cleared for the second half, not the messages. The count of 1 at the
        // end is thus the earlier refusal and shows that the folders added none.
        f.program.sound.played.clear();
        QVERIFY(QDir(f.sources.path()).mkdir(QStringLiteral("second")));
        const QString folder = f.sources.filePath(QStringLiteral("first"));
        QVERIFY(QDir(f.sources.path()).mkdir(QStringLiteral("first")));
        WritePicture(QDir(folder).filePath(QStringLiteral("inside.bmp")), 5, 5);
        // Of two folders dropped together the first is opened, and the second is passed over
        // without a message.
        QVERIFY(drop(dropSurface(f.F1().Dir1), *filesData({folder, f.sources.filePath(QStringLiteral("second"))})));
        QCOMPARE(f.F1().Dir1->Path(), QDir::toNativeSeparators(folder));
        QCOMPARE(f.F1().File1->Path(), QDir::toNativeSeparators(folder));
        QCOMPARE(f.listed(), QStringList{"inside.bmp"});
        QCOMPARE(f.F1().ImageName[0]->Text(), QStringLiteral("inside.bmp"));
        QCOMPARE(f.program.sound.played.value(0), kTakenIn);
        QCOMPARE(f.program.messages.shown.size(), 1);
    }

    // --- Dragging out ---------------------------------------------------

    void fileListSelectionIsDraggedOut()
    {
        DropProgram f({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
        QVERIFY(f.started);
        // The second file is left unselected, so the drag data must follow the selection and not a
        // run of neighbours.
        for (int i : {0, 2, 3})
            f.F1().File1->SetSelected(i, true);
        // The handler returns a bare pointer that the caller owns, hence the unique_ptr around it.
        std::unique_ptr<QMimeData> data(f.F1().File1_OLEStartDrag());
        QVERIFY(data);
        QVERIFY(data->hasUrls());
        // Asking for the formats hands nothing over yet.
        QVERIFY(f.program.sound.played.isEmpty());
        const QList<QUrl> expected{QUrl::fromLocalFile(f.there("a.bmp")), QUrl::fromLocalFile(f.there("c.bmp")),
                                   QUrl::fromLocalFile(f.there("d.bmp"))};
        // The first request for the URLs hands the files over and plays one sound for each. The
        // requests for bytes and text below must not add to that.
        QCOMPARE(data->urls(), expected);
        QCOMPARE(f.program.sound.played, (QStringList{kTakenIn, kTakenIn, kTakenIn}));
        // The bytes a file manager reads, and the paths as text.
        QCOMPARE(data->data(QStringLiteral("text/uri-list")), expected[0].toEncoded() + "\r\n" +
                                                                  expected[1].toEncoded() + "\r\n" +
                                                                  expected[2].toEncoded() + "\r\n");
        QCOMPARE(data->text(), QStringList({f.there("a.bmp"), f.there("c.bmp"), f.there("d.bmp")}).join('\n'));
        QCOMPARE(f.count(kTakenIn), 3);
    }

    void fileListIsDraggedInsideOnlyInLocalMode()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        f.F1().File1->SetSelected(0, true);
        QTest::mouseClick(f.F1().CheMode, Qt::LeftButton);
        QCOMPARE(f.F1().CheMode->Value(), 1);
        // A null result means that there is nothing to drag to other programs. Clicking the box
        // again brings the data back with the selection unchanged.
        QCOMPARE(f.F1().File1_OLEStartDrag(), nullptr);
        QTest::mouseClick(f.F1().CheMode, Qt::LeftButton);
        std::unique_ptr<QMimeData> data(f.F1().File1_OLEStartDrag());
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(f.there("a.bmp"))});
    }

    void nameBoxOffersItsFileInEitherMode()
    {
        DropProgram f({"a.bmp", "b.bmp"});
        QVERIFY(f.started);
        // The order of the modes matters: the program starts in mode 0, and a single click leads
        // to mode 1, which stays on for the check after the loop.
        for (int mode : {0, 1}) {
            if (mode == 1)
                QTest::mouseClick(f.F1().CheMode, Qt::LeftButton);
            QCOMPARE(f.F1().CheMode->Value(), mode);
            f.program.sound.played.clear();
            std::unique_ptr<QMimeData> data(f.F1().ImageName_OLEStartDrag(1));
            QVERIFY(data);
            QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(f.there("b.bmp"))});
            // Unlike the file list, a name box plays no sound when its URL is read.
            QVERIFY(f.program.sound.played.isEmpty());
        }
        // An empty slot offers nothing.
        QCOMPARE(f.F1().ImageName_OLEStartDrag(5), nullptr);
    }

    void thumbnailOffersFileAndPictureInOleMode()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        std::unique_ptr<QMimeData> data = f.F1().ExImage1[0]->DragData();
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(f.there("a.bmp"))});
        QVERIFY(data->hasImage());
    }

    void modeSwitchSetsTheSlotsOfTheGridSizeOnly()
    {
        DropProgram f({"a.bmp"});
        QVERIFY(f.started);
        const int gridSlots = f.S().ImageBoxN;
        // If the grid used every slot there would be none beyond it, and the comparisons below
        // would hold without testing anything.
        QVERIFY(gridSlots < frmMain::SlotCount);
        QList<QPair<int, int>> beyond;
        for (int i = gridSlots; i < frmMain::SlotCount; ++i)
            beyond << qMakePair(f.F1().ExImage1[i]->DragMode(), f.F1().ExImage1[i]->OLEDragMode());
        // Reads the same slots again after each click; comparing with `beyond` shows that neither
        // switch touched them.
        const auto beyondNow = [&] {
            QList<QPair<int, int>> now;
            for (int i = gridSlots; i < frmMain::SlotCount; ++i)
                now << qMakePair(f.F1().ExImage1[i]->DragMode(), f.F1().ExImage1[i]->OLEDragMode());
            return now;
        };

        QTest::mouseClick(f.F1().CheMode, Qt::LeftButton);
        QCOMPARE(f.program.sound.played, QStringList{kStep});
        QCOMPARE(f.F1().CheMode->ToolTipText(), QStringLiteral("Local Mode"));
        for (int i = 0; i < gridSlots; ++i) {
            // The two settings are exchanged, never both on: in local mode a thumbnail has
            // DragMode 1 and OLEDragMode 0, and after the second click 0 and 1.
            QCOMPARE(f.F1().ExImage1[i]->DragMode(), 1);
            QCOMPARE(f.F1().ExImage1[i]->OLEDragMode(), 0);
        }
        QCOMPARE(f.F1().File1->OLEDragMode(), 0);
        QCOMPARE(beyondNow(), beyond);

        QTest::mouseClick(f.F1().CheMode, Qt::LeftButton);
        QCOMPARE(f.F1().CheMode->ToolTipText(), QStringLiteral("OLE Mode"));
        for (int i = 0; i < gridSlots; ++i) {
            QCOMPARE(f.F1().ExImage1[i]->DragMode(), 0);
            QCOMPARE(f.F1().ExImage1[i]->OLEDragMode(), 1);
        }
        QCOMPARE(f.F1().File1->OLEDragMode(), 1);
        QCOMPARE(beyondNow(), beyond);
    }

    // --- The drag data of its own ---------------------------------------

    void dragDataHandsEachFileOverOnce()
    {
        QStringList handed;
        // The paths need not exist, since the data only passes them on. `handed` is declared first
        // because the callback holds a reference to it.
        FileDragData data({QStringLiteral("/x/a.jpg"), QStringLiteral("/x/b c.jpg")},
                          [&](const QString &path) { handed << path; });
        QVERIFY(data.hasUrls());
        QVERIFY(data.hasText());
        QVERIFY(handed.isEmpty());
        // Reading the text is what hands the files over here; asking hasUrls() and hasText()
        // before it did not.
        QCOMPARE(data.text(), QDir::toNativeSeparators(QStringLiteral("/x/a.jpg")) + QLatin1Char('\n') +
                                  QDir::toNativeSeparators(QStringLiteral("/x/b c.jpg")));
        QCOMPARE(handed, (QStringList{"/x/a.jpg", "/x/b c.jpg"}));
        QCOMPARE(data.urls().size(), 2);
        // The space in the name has to survive the way through the URL and back.
        QCOMPARE(data.urls()[1].toLocalFile(), QStringLiteral("/x/b c.jpg"));
        // Two paths are still recorded after text() and two calls of urls(), so each file is
        // handed over once per object and not once per format.
        QCOMPARE(handed.size(), 2);
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

// The class is declared in this source file, so the generated moc code has to be included after
// it.
QTEST_MAIN(tst_Drops)
#include "tst_Drops.moc"
