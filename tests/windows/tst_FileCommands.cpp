// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/ExImageView.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/files/ImmutableFile.h"
#include "tests/files/TrashHome.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Callers that must
// tell a missing file apart need a check of their own, as holds() has.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are included so that a leftover with a leading dot shows up in the comparisons.
// Subfolders are left out, and sorting by name makes the result independent of the order on disk.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The program showing a folder of pictures, each of its own size so that
// no two files have the same bytes, with a private trash.
struct FolderProgram
{
    // The pictures, their recorded bytes and the Dir setting must be in place before Start(),
    // because the program reads the folder then. The trash home is built ahead of the program as
    // well, so that deleted files land in the private trash.
    explicit FolderProgram(const QStringList &names)
        : trashHome(home.path(), home.path() + QStringLiteral("/data"))
        , program(home)
    {
        // The width grows with the index: the first picture is 10 by 8, the third 12 by 8.
        // Different bytes let holds() tell which file now stands under a name.
        for (int i = 0; i < names.size(); ++i)
            WritePicture(dir.filePath(names[i]), 10 + i, 8);
        for (const QString &name : names)
            original.insert(name, bytesOf(dir.filePath(name)));
        home.store(QStringLiteral("Dir"), dir.path());
        started = program.Start();
        // Sounds of the start are dropped, so tests can compare the list from here on.
        program.sound.played.clear();
    }
    frmMain &F1() { return program.F1(); }
    AppState &S() { return program.app().S; }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The file's bytes are those the named file was made with.
    bool holds(const QString &name, const QString &madeAs) const
    {
        // Without the contains() check a misspelt madeAs would give an empty value, which equals
        // the empty result for a missing file, and the check would pass wrongly.
        return original.contains(madeAs) && bytesOf(dir.filePath(name)) == original.value(madeAs);
    }
    // Reads the names from the control and not from the disk, so it shows what the file list's
    // pattern lets through and whether the list was refreshed after a command.
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < F1().File1->ListCount(); ++i)
            names << F1().File1->List(i);
        return names;
    }

    // The user's hand on the controls.
    void mark(int slot) { QTest::mouseClick(F1().ExImage1[slot]->findChild<ExImageView *>(), Qt::LeftButton); }
    // Press and release are sent with the same button and modifiers, since the modifiers choose
    // between trash and final deletion. Prompts come up during this call, so answers other than
    // the default must be queued beforehand. With none queued the deletion is confirmed.
    void pressDelete(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(F1().ComDelete, button, keys);
        QTest::mouseRelease(F1().ComDelete, button, keys);
    }
    // The next key or paste replaces the whole selected name in a single change of the text.
    void selectAll(int slot) { QTest::keyClick(F1().ImageName[slot], Qt::Key_A, Qt::ControlModifier); }
    // Each character is a change of its own, and each change renames the file. Typing "cat.bmp"
    // therefore means seven renames.
    void type(int slot, const QString &text) { QTest::keyClicks(F1().ImageName[slot], text); }
    // Puts the whole text in with one change, so the file goes straight to its new name with no
    // shorter names between. It overwrites the clipboard.
    void paste(int slot, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(F1().ImageName[slot], Qt::Key_V, Qt::ControlModifier);
    }

    // Members are built in this order and destroyed in reverse. trashHome and program both depend
    // on home, and the program must be gone before the folders are removed.
    QTemporaryDir dir;
    TestHome home;
    TrashHome trashHome;
    ProgramFixture program;
    QMap<QString, QByteArray> original;
    bool started = false;
};

const QString kDuplicate = QStringLiteral("既に同名のﾌｧｲﾙが存在します。ﾌｧｲﾙ名を変更して下さい。(ﾌｧｲﾙ名は元のままです)");

} // namespace

// Both types are columns in press_data(), and QTest::addColumn and QFETCH need them known to Qt's
// meta-type system. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::MouseButton)

// Renaming in the name boxes and deleting marked files, through the whole
// program on real files.
class tst_FileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and data row. typingInAnEmptySlot() relies on the empty working folder
    // to show that no file was made under a relative name.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    // --- Renaming ---------------------------------------------------------

    void typingRenamesAtEveryKeystroke()
    {
        FolderProgram f({"a.bmp", "other.bmp"});
        QVERIFY(f.started);
        // With the whole name selected, the first key turns "a.bmp" into "c"; typed at the cursor
        // it would be added to the old name.
        f.selectAll(0);
        const QString name = QStringLiteral("cat.bmp");
        // After n keys the name has n characters: "c" at 1, "cat." at 4, "cat.bmp" at 7. Each of
        // these sorts before "other.bmp", so the expected order of the folder holds throughout.
        for (int n = 1; n <= name.size(); ++n) {
            f.type(0, name.mid(n - 1, 1));
            const QString typed = name.left(n);
            // One file under the text typed so far, none under the last name.
            QCOMPARE(filesIn(f.dir.path()), QStringList({typed, "other.bmp"}));
            QVERIFY(f.holds(typed, "a.bmp"));
            QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path(typed));
            // The file list follows; a name outside its pattern is not listed.
            QCOMPARE(f.listed().contains(typed), typed.endsWith(QLatin1String(".bmp")));
        }
        QCOMPARE(f.F1().ImageName[0]->Text(), name);
        QVERIFY(f.program.messages.shown.isEmpty());
        QVERIFY(f.program.sound.played.isEmpty());
        QVERIFY(f.holds("other.bmp", "other.bmp"));
    }

    void nameOfAnotherFile()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        f.selectAll(0);
        f.paste(0, QStringLiteral("b.bmp"));

        // Exactly one message: emptying the box after the refusal is a change of the text too, and
        // it must not set off another rename or warning.
        QCOMPARE(f.program.messages.texts(), QStringList{kDuplicate});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 58"));
        QCOMPARE(f.program.messages.shown[0].buttons, Msg::OKOnly);
        QCOMPARE(f.program.sound.played, QStringList{"EFFECT8.WAV"});
        QCOMPARE(f.F1().ImageName[0]->Text(), QString());
        // The tooltip holds the path the program works with, so it must still name the old file
        // although the box is now empty.
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("a.bmp"));
        // Both files keep their names and their bytes.
        QCOMPARE(filesIn(f.dir.path()), QStringList({"a.bmp", "b.bmp"}));
        QVERIFY(f.holds("a.bmp", "a.bmp"));
        QVERIFY(f.holds("b.bmp", "b.bmp"));
        QVERIFY(!f.program.ended());
    }

    void typingTheNameOfAnotherFile()
    {
        // Keystroke by keystroke the file takes every shorter name first;
        // the taken name is refused and the file stays under the last one.
        FolderProgram f({"a.bmp", "b.bmp"});
        f.selectAll(0);
        f.type(0, QStringLiteral("b.bmp"));
        QCOMPARE(f.program.messages.texts(), QStringList{kDuplicate});
        // The file passes through "b", "b.", "b.b" and "b.bm". The fifth key would make "b.bmp",
        // which is taken, so "b.bm" is where it stays.
        QCOMPARE(filesIn(f.dir.path()), QStringList({"b.bm", "b.bmp"}));
        QVERIFY(f.holds("b.bm", "a.bmp"));
        QVERIFY(f.holds("b.bmp", "b.bmp"));
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("b.bm"));
        QCOMPARE(f.F1().ImageName[0]->Text(), QString());
    }

    void changeOfCaseOnly()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        QTest::keyClick(f.F1().ImageName[0], Qt::Key_Home);
        // Selects the first letter alone, so typing "A" goes from "a.bmp" to "A.bmp" in one
        // change. Deleting the letter first would rename the file to ".bmp" on the way.
        QTest::keyClick(f.F1().ImageName[0], Qt::Key_Right, Qt::ShiftModifier);
        f.type(0, QStringLiteral("A"));
        // A name that differs from the file's own in case alone must not count as the name of
        // another file.
        QVERIFY(f.program.messages.shown.isEmpty());
        QCOMPARE(filesIn(f.dir.path()), QStringList({"A.bmp", "b.bmp"}));
        QVERIFY(f.holds("A.bmp", "a.bmp"));
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("A.bmp"));
    }

    void fileGoneBehindTheProgramsBack()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        // The file vanishes after the program has listed it, so the thumbnail and the name box
        // still refer to it when the key arrives.
        QVERIFY(QFile::remove(f.path("a.bmp")));
        QTest::keyClick(f.F1().ImageName[0], Qt::Key_End);
        f.type(0, QStringLiteral("x"));

        QCOMPARE(f.program.messages.texts(), QStringList{"File Not Find"});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 53"));
        QCOMPARE(f.program.sound.played, QStringList{"EFFECT8.WAV"});
        QCOMPARE(f.F1().ImageName[0]->Text(), QString());
        // The thumbnail keeps the new path.
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("a.bmpx"));
        QCOMPARE(filesIn(f.dir.path()), QStringList{"b.bmp"});
        QVERIFY(!f.program.ended());
    }

    void emptyingTheBox_data()
    {
        QTest::addColumn<bool>("allAtOnce");
        // The name the file ends up with, which the checks also use for the tooltip.
        QTest::addColumn<QString>("left");
        QTest::newRow("selected and deleted") << true << "a.bmp";
        // Each shorter text renames; the empty one does not.
        QTest::newRow("one character at a time") << false << "a";
    }
    void emptyingTheBox()
    {
        QFETCH(bool, allAtOnce);
        QFETCH(QString, left);
        FolderProgram f({"a.bmp"});
        if (allAtOnce) {
            f.selectAll(0);
            QTest::keyClick(f.F1().ImageName[0], Qt::Key_Delete);
        } else {
            QTest::keyClick(f.F1().ImageName[0], Qt::Key_End);
            // Five keys for the five characters of "a.bmp": the file becomes "a.bm", "a.b", "a."
            // and "a", and the fifth key leaves the box empty without a rename.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(f.F1().ImageName[0], Qt::Key_Backspace);
        }
        QCOMPARE(f.F1().ImageName[0]->Text(), QString());
        QCOMPARE(filesIn(f.dir.path()), QStringList{left});
        QVERIFY(f.holds(left, "a.bmp"));
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path(left));
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void fillingPagesRenamesNothing()
    {
        QStringList names;
        // With twelve thumbnails to a page, 30 files fill two pages and leave six for the third,
        // so the paging below covers full slots and emptied ones.
        for (int i = 0; i < 30; ++i)
            names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        FolderProgram f(names);
        // Each page turn puts new text into the name boxes by code. If such a change counted as
        // typing, a file would take the name of another one.
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        QTest::mouseClick(f.F1().ComLeftB, Qt::LeftButton);
        QTest::mouseClick(f.F1().ComReDo, Qt::LeftButton);
        QCOMPARE(filesIn(f.dir.path()), names);
        for (const QString &name : names)
            QVERIFY(f.holds(name, name));
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void typingInAnEmptySlot()
    {
        // The slot holds no file: nothing to rename, and the program goes on.
        FolderProgram f({"a.bmp"});
        // Confirms the premise: with one file in the folder, slot 1 has no path.
        QCOMPARE(f.F1().ExImage1[1]->ToolTipText(), QString());
        f.type(1, QStringLiteral("x"));
        QCOMPARE(f.program.messages.texts(), QStringList{"File Not Find"});
        QCOMPARE(f.F1().ImageName[1]->Text(), QString());
        QVERIFY(!f.program.ended());
        QCOMPARE(filesIn(f.dir.path()), QStringList{"a.bmp"});
        // With an empty path the typed "x" could be taken relative to the working folder, so that
        // folder is checked too.
        QVERIFY(filesIn(m_cwd->path()).isEmpty());
    }

    void myListRenamesNothing()
    {
        FolderProgram f({"a.bmp"});
        // What My List's picture mode sets while the thumbnails show its list.
        f.S().SourceMode = ThumbnailSource::MyListPictures;
        QTest::keyClick(f.F1().ImageName[0], Qt::Key_End);
        f.type(0, QStringLiteral("x"));
        QCOMPARE(filesIn(f.dir.path()), QStringList{"a.bmp"});
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("a.bmp"));
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void separatorMovesIntoFolder()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        QVERIFY(QDir(f.dir.path()).mkdir("sub"));
        f.selectAll(0);
        // Pasted in one go, because typing would first rename the file to "s" and "su" and then
        // run into the folder "sub".
        f.paste(0, QStringLiteral("sub/a.bmp"));
        QVERIFY(f.program.messages.shown.isEmpty());
        QCOMPARE(filesIn(f.dir.filePath("sub")), QStringList{"a.bmp"});
        QCOMPARE(filesIn(f.dir.path()), QStringList{"b.bmp"});
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("sub/a.bmp"));
        // The file still exists, but it has left the folder on show, so the list must drop it.
        QCOMPARE(f.listed(), QStringList{"b.bmp"});
    }

    void otherFailureEndsTheProgram()
    {
        FolderProgram f({"a.bmp"});
        f.selectAll(0);
        // The folder "none" does not exist, so the rename fails for a reason other than a taken
        // name or a missing file. Those two are reported and the program goes on; this one ends
        // it.
        f.paste(0, QStringLiteral("none/a.bmp"));
        QCOMPARE(f.program.messages.texts(),
                 QStringList{"予期しないｴﾗ-(F1.ImageName.Change)が発生しました。強制終了します。"});
        QCOMPARE(f.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 76"));
        QVERIFY(f.program.ended());
        QCOMPARE(filesIn(f.dir.path()), QStringList{"a.bmp"});
        QVERIFY(f.holds("a.bmp", "a.bmp"));
    }

    // --- Deleting ---------------------------------------------------------

    void markedFilesGoToTheTrash()
    {
        FolderProgram f({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
        f.mark(1);
        f.mark(3);
        f.program.sound.played.clear();
        // Deletion dates in the trash have whole seconds. A file deleted at 12:00:05.7 is recorded
        // as 12:00:05, which would be earlier than an unadjusted start of 12:00:05.6.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        f.pressDelete();

        // Several files are counted in the prompt; a single one is named, as
        // oneMarkedFileIsNamed() checks.
        QCOMPARE(f.program.filePrompts.texts(), QStringList{"これらの 2 個の項目をごみ箱に移動しますか?"});
        QCOMPARE(f.program.filePrompts.asked[0].owner, &f.F1());
        // Only the first sound is compared, since more may follow while the deletion goes on.
        QCOMPARE(f.program.sound.played.first(), QStringLiteral("EFFECT3.WAV"));
        QCOMPARE(filesIn(f.dir.path()), QStringList({"a.bmp", "c.bmp"}));
        const TrashFolder trash = f.trashHome.trash();
        QCOMPARE(trash.files(), QStringList({"b.bmp", "d.bmp"}));
        for (const QString &name : {QStringLiteral("b.bmp"), QStringLiteral("d.bmp")}) {
            // The trash keeps the full original path, without which the file could not be put
            // back.
            QCOMPARE(trash.info(name).path, f.path(name));
            QVERIFY(trash.info(name).deletionDate >= before);
        }
        // The folder is read again and its first page shown, without marks.
        QCOMPARE(f.listed(), QStringList({"a.bmp", "c.bmp"}));
        QCOMPARE(f.F1().lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
        // Slot 1 showed "b.bmp" before; "c.bmp" has moved up into it.
        QCOMPARE(f.F1().ExImage1[1]->ToolTipText(), f.path("c.bmp"));
        for (int s = 0; s < 2; ++s)
            QCOMPARE(f.F1().ImageName[s]->BackColor(), ColourNumber::Filled);
        QVERIFY(!f.F1().ComDelete->isEnabled());
        QVERIFY(f.program.messages.shown.isEmpty());
    }

    void oneMarkedFileIsNamed()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        f.mark(0);
        f.pressDelete();
        // The prompt gives the bare file name, without the folder.
        QCOMPARE(f.program.filePrompts.texts(), QStringList{"'a.bmp' をごみ箱に移動しますか?"});
        QCOMPARE(f.trashHome.trash().files(), QStringList{"a.bmp"});
    }

    void press_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("right button") << Qt::RightButton << Qt::KeyboardModifiers() << true;
        QTest::newRow("middle button") << Qt::MiddleButton << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        // The modifier decides, not the button: a right press alone goes to the trash, with Shift
        // it deletes for good.
        QTest::newRow("right button and Shift") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
    void press()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(bool, toTrash);
        FolderProgram f({"a.bmp", "b.bmp"});
        f.mark(0);
        f.program.sound.played.clear();
        f.pressDelete(button, keys);

        QCOMPARE(f.program.filePrompts.asked.size(), 1);
        QCOMPARE(f.program.filePrompts.asked[0].kind, toTrash ? PromptKind::ConfirmTrash : PromptKind::ConfirmDelete);
        QCOMPARE(f.program.sound.played.first(),
                 toTrash ? QStringLiteral("EFFECT3.WAV") : QStringLiteral("EFFECT2.WAV"));
        // The file leaves the folder in both cases, so the trash below is what tells the two kinds
        // of deletion apart.
        QCOMPARE(filesIn(f.dir.path()), QStringList{"b.bmp"});
        QCOMPARE(f.trashHome.trash().files(), toTrash ? QStringList{"a.bmp"} : QStringList{});
        QVERIFY(!f.F1().ComDelete->isEnabled());
    }

    void cancelDeletesNothing()
    {
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        FolderProgram f(names);
        // Goes to page 2, which starts at index 12, so that the return to page 1 after the cancel
        // can be seen.
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        f.mark(0);
        f.mark(2);
        // Queued before the press, because the prompt is asked and answered while the press is
        // handled.
        f.program.filePrompts.Answer(PromptAnswer::Cancel);
        f.pressDelete(Qt::LeftButton, Qt::ShiftModifier);

        QCOMPARE(filesIn(f.dir.path()), names);
        QVERIFY(f.trashHome.trash().files().isEmpty());
        // Page 1 is shown all the same, without marks, the button disabled.
        QCOMPARE(f.F1().LabPage->Caption(), QStringLiteral(" 1"));
        // PageStart was 12 on the second page and is back at 0.
        QCOMPARE(f.S().PageStart, 0);
        QCOMPARE(f.F1().ExImage1[0]->ToolTipText(), f.path("p00.bmp"));
        QCOMPARE(f.F1().ImageName[2]->BackColor(), ColourNumber::Filled);
        QVERIFY(!f.F1().ComDelete->isEnabled());
    }

    void onlyTheMarksOfThePageOnShow()
    {
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        FolderProgram f(names);
        QTest::mouseClick(f.F1().ComRightB, Qt::LeftButton);
        f.mark(1);
        f.mark(5);
        f.pressDelete();
        // Page 2 starts at "p12.bmp", so slots 1 and 5 are "p13.bmp" and "p17.bmp". Were the slot
        // numbers taken as places in the whole list, "p01.bmp" and "p05.bmp" would be gone
        // instead.
        QCOMPARE(f.trashHome.trash().files(), QStringList({"p13.bmp", "p17.bmp"}));
        QCOMPARE(filesIn(f.dir.path()).size(), 18);
    }

    void fileGoneBeforeTheDelete()
    {
        FolderProgram f({"a.bmp", "b.bmp", "c.bmp"});
        f.mark(0);
        f.mark(1);
        f.mark(2);
        // Removed after marking, so the program still holds "b.bmp" as one of three files to
        // delete.
        QVERIFY(QFile::remove(f.path("b.bmp")));
        // Answers are used in the order they are queued: Yes for the confirmation, Skip for the
        // failure at "b.bmp".
        f.program.filePrompts.Answer(PromptAnswer::Yes);
        f.program.filePrompts.Answer(PromptAnswer::Skip);
        f.pressDelete();

        QCOMPARE(f.program.filePrompts.asked.size(), 2);
        QVERIFY(f.program.filePrompts.asked[1].text.startsWith(QStringLiteral("'b.bmp' をごみ箱に移動できません。")));
        // Skipping passes over the one file and goes on, so "c.bmp" still reaches the trash.
        QCOMPARE(f.trashHome.trash().files(), QStringList({"a.bmp", "c.bmp"}));
        QVERIFY(filesIn(f.dir.path()).isEmpty());
        QVERIFY(!f.program.ended());
        QVERIFY(f.program.messages.shown.isEmpty());
        QCOMPARE(f.F1().lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 0"));
    }

    void fileThatCannotBeMoved_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("trashed");
        // Files are taken in slot order: "a.bmp" is already in the trash when "b.bmp" fails. Skip
        // goes on to "c.bmp"; Cancel stops there but does not bring "a.bmp" back.
        QTest::newRow("skip") << PromptAnswer::Skip << QStringList{"b.bmp", "keep.bmp"}
                              << QStringList{"a.bmp", "c.bmp"};
        QTest::newRow("cancel") << PromptAnswer::Cancel << QStringList{"b.bmp", "c.bmp", "keep.bmp"}
                                << QStringList{"a.bmp"};
    }
    void fileThatCannotBeMoved()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, left);
        QFETCH(QStringList, trashed);
        FolderProgram f({"a.bmp", "b.bmp", "c.bmp", "keep.bmp"});
        // Declared after f, so it is destroyed first, while the folder still exists.
        const ImmutableFile locked(f.path("b.bmp"));
        // Marking a file immutable needs special rights and support from the file system. Without
        // them the move would succeed, so the test is skipped instead of failing.
        if (!locked.ok())
            QSKIP("this file system or user cannot mark a file immutable");
        f.mark(0);
        f.mark(1);
        f.mark(2);
        f.program.filePrompts.Answer(PromptAnswer::Yes);
        f.program.filePrompts.Answer(answer);
        f.pressDelete();

        QCOMPARE(f.program.filePrompts.asked.size(), 2);
        QCOMPARE(f.program.filePrompts.asked[1].kind, PromptKind::Failed);
        QVERIFY(f.program.filePrompts.asked[1].text.contains(QStringLiteral("'b.bmp'")));
        QVERIFY(f.program.filePrompts.asked[1].text.contains(QStringLiteral("アクセスが拒否されました。")));
        QCOMPARE(filesIn(f.dir.path()), left);
        QCOMPARE(f.trashHome.trash().files(), trashed);
        for (const QString &name : left)
            QVERIFY(f.holds(name, name));
        QVERIFY(!f.program.ended());
        // The list is read again even after a cancel, so it shows what is really left in the
        // folder.
        QCOMPARE(f.listed(), left);
        QVERIFY(!f.F1().ComDelete->isEnabled());
    }

    void unmarkingTheLastMarkDisablesTheButton()
    {
        FolderProgram f({"a.bmp", "b.bmp"});
        f.mark(0);
        f.mark(1);
        f.mark(0);
        // Slot 0 is unmarked but slot 1 is not, and one remaining mark is enough to keep the
        // button enabled.
        QVERIFY(f.F1().ComDelete->isEnabled());
        f.mark(1);
        QVERIFY(!f.F1().ComDelete->isEnabled());
        // A press on the disabled button deletes nothing and asks nothing.
        f.pressDelete();
        QVERIFY(f.program.filePrompts.asked.isEmpty());
        QCOMPARE(filesIn(f.dir.path()), QStringList({"a.bmp", "b.bmp"}));
    }

    void pictureWindowKeepsItsPicture()
    {
        FolderProgram f({"a.bmp", "b.bmp", "c.bmp"});
        QTest::mouseClick(f.F1().PutFullWindow, Qt::LeftButton);
        // The left button marks a thumbnail, the right one shows its picture in the picture
        // window.
        QTest::mouseClick(f.F1().ExImage1[2]->findChild<ExImageView *>(), Qt::RightButton);
        QCOMPARE(f.S().FullIndex, 2);
        f.mark(0);
        f.pressDelete();
        QCOMPARE(f.trashHome.trash().files(), QStringList{"a.bmp"});
        // These numbers are not recounted: "c.bmp" now stands at index 1 of the list, while
        // FullIndex and FullSlot keep the 2 from when it was opened.
        QCOMPARE(f.S().FullIndex, 2);
        QCOMPARE(f.S().FullSlot, 2);
        // The picture is identified by its path here, since the index no longer points to it in
        // the new list.
        QCOMPARE(f.program.app().FullWindow().Picture1->ToolTipText(), f.path("c.bmp"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"
