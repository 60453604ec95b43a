// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicButton.h"
#include "controls/TextBox.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/RecordingEditor.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmOption.h"
#include "windows/frmSelectFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kRunnable = kReadWrite | QFileDevice::ExeOwner;

// The checks run left to right and stop at the first failure, so nothing is written to a file that
// did not open. The mode is set explicitly because a newly created file normally has no execute
// bit. QFile closes the file when it leaves scope.
bool makeFile(const QString &path, QFileDevice::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 && file.setPermissions(permissions);
}

QStringList entries(const FileListBox &list)
{
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names << list.List(i);
    return names;
}

// A started program with the picker opened from the options dialog.
struct PickerProgram
{
    // A failed start is only recorded here, because a QVERIFY inside a constructor could not stop
    // the test that creates the object. Tests check started before they touch the picker.
    PickerProgram()
        : program(home)
    {
        started = program.Start();
        if (!started)
            return;
        QTest::mouseClick(program.F1().ComSet, Qt::LeftButton);
        QTest::mouseClick(program.app().Option().ComFIle, Qt::LeftButton);
    }
    frmSelectFile &F6() { return program.app().SelectFile(); }
    frmOption &Options() { return program.app().Option(); }

    // home is declared before program because members are constructed in this order and program is
    // built from home; on destruction program goes first.
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// The program picker: its list of programs, the drag of a program onto an
// editor box, its drive errors and its position.
class tst_SelectFile : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so no test sees files an
    // earlier one left in the current folder.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void listsTheProgramsOfTheFolder()
    {
        QTemporaryDir folder;
        QVERIFY(makeFile(folder.filePath(QStringLiteral("editor")), kRunnable));
        QVERIFY(makeFile(folder.filePath(QStringLiteral("Setup.EXE")), kRunnable));
        QVERIFY(makeFile(folder.filePath(QStringLiteral("notes.txt")), kReadWrite));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tools")));
        PickerProgram p;
        QVERIFY(p.started);
        QVERIFY(p.F6().isVisible());
        QCOMPARE(p.F6().Caption(), QStringLiteral("ﾌｧｲﾙ選択"));
        // The lists start in the process's current folder.
        QCOMPARE(p.F6().Dir1->Path(), QDir::toNativeSeparators(m_cwd->path()));
        p.F6().Dir1->SetPath(folder.path());
        QCOMPARE(p.F6().File1->Path(), QDir::toNativeSeparators(folder.path()));
        // The order ignores case: a plain byte comparison would put the S of Setup.EXE (0x53)
        // before the e of editor (0x65).
        QCOMPARE(entries(*p.F6().File1), (QStringList{"editor", "Setup.EXE"}));
        // A folder without programs lists none.
        p.F6().Dir1->SetPath(folder.filePath(QStringLiteral("tools")));
        QCOMPARE(p.F6().File1->ListCount(), 0);
    }

    void draggedProgramIsRegisteredAndStarts()
    {
        // The recorder copied under a name and folder with blanks and
        // Japanese characters.
        QTemporaryDir folder;
        const QString tools = folder.filePath(QStringLiteral("my tools 編集"));
        QVERIFY(QDir().mkpath(tools));
        const QString editor = QDir(tools).filePath(QStringLiteral("写真 editor"));
        QVERIFY(QFile::copy(RecordingEditor::Program(), editor));
        QVERIFY(QFile::setPermissions(editor, kRunnable));
        PickerProgram p;
        QVERIFY(p.started);
        RecordingEditor recorder;
        p.F6().Dir1->SetPath(tools);
        p.F6().File1->SetListIndex(0);
        // Calls the drop handler directly with the picker's file list as the source; box 4 is the
        // one whose text ends up in S.JpgEdit.
        p.program.Run("TextEdit1_DragDrop", [&] { p.Options().TextEdit1_DragDrop(4, p.F6().File1); });
        const QString registered = QDir::toNativeSeparators(editor);
        QCOMPARE(p.Options().TextEdit1[4]->Text(), registered);
        QCOMPARE(p.program.app().S.JpgEdit, registered);

        // The registered path starts that program with a dropped JPEG.
        const QString photo = QDir::toNativeSeparators(folder.filePath(QStringLiteral("photo.jpeg")));
        // The drop passes on the path held in the thumbnail's tooltip. photo.jpeg is never
        // created, since only the argument given to the editor matters.
        ExImage *thumb = p.program.F1().ExImage1[0];
        thumb->SetDragMode(1);
        thumb->SetToolTipText(photo);
        p.program.Run("ComShell_DragDrop", [&] { p.program.F1().ComShell_DragDrop(thumb); });
        QTest::mouseClick(p.program.F1().ComShell, Qt::LeftButton);
        QVERIFY(recorder.WaitForRun());
        QCOMPARE(recorder.Arguments(), QByteArrayList{QFile::encodeName(photo)});
    }

    void otherSourcesLeaveTheBoxAlone()
    {
        PickerProgram p;
        QVERIFY(p.started);
        p.Options().TextEdit1[0]->SetText(QStringLiteral("kept"));
        // The main window's File1 is a file list as well, so the handler has to tell the picker's
        // list from it instead of accepting any file list. The null source must be ignored without
        // an error.
        QObject *sources[] = {p.program.F1().File1, p.program.F1().Dir1, p.F6().Dir1, nullptr};
        for (QObject *source : sources)
            p.program.Run("TextEdit1_DragDrop", [&] { p.Options().TextEdit1_DragDrop(0, source); });
        QCOMPARE(p.Options().TextEdit1[0]->Text(), QStringLiteral("kept"));
        QCOMPARE(p.program.app().S.BmpEdit, QStringLiteral("kept"));
        QVERIFY(p.program.messages.shown.isEmpty());
        QVERIFY(!p.program.ended());
    }

    void driveWithoutDiskAsksWithConsentThenGoesBack_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("prompts");
        QTest::newRow("cancel at the second prompt") << QList<int>{Msg::OK, Msg::Cancel} << 2;
        // Five consents are the limit: after the fifth OK the program gives up without a sixth
        // prompt.
        QTest::newRow("OK every time gives up") << QList<int>{Msg::OK, Msg::OK, Msg::OK, Msg::OK, Msg::OK} << 5;
    }

    void driveWithoutDiskAsksWithConsentThenGoesBack()
    {
        QFETCH(QList<int>, answers);
        // A folder stands in for a removable drive; removing it takes the
        // disk out.
        QTemporaryDir drive;
        const QString driveRoot = drive.path();
        TestHome home;
        ProgramFixture program(home);
        // Set before the start, so that the drive list already holds the folder as a drive.
        program.platform().drives = [driveRoot] { return QStringList{QDir::rootPath(), driveRoot}; };
        QVERIFY(program.Start());
        frmSelectFile &F6 = program.app().SelectFile();
        const QString shown = F6.Dir1->Path();
        // Removed only after the start, so the drive is still in the list but can no longer be
        // read.
        QVERIFY(drive.remove());
        // The answers are queued first because the prompts come up while the signal below is being
        // handled.
        for (int answer : answers)
            program.messages.Answer(answer);
        // activated is what a combo box emits for a choice by the user; setting the index from
        // code would not raise it.
        emit F6.Drive1->activated(F6.Drive1->findData(driveRoot));

        const QString prompt = driveRoot + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい");
        QTEST(int(program.messages.texts().count(prompt)), "prompts");
        QCOMPARE(program.messages.texts().count(), program.messages.texts().count(prompt));
        QCOMPARE(program.messages.shown[0].buttons, Msg::OKCancel);
        // Back on the drive of the folder on show, which stays.
        QCOMPARE(F6.Dir1->Path(), shown);
        QCOMPARE(F6.Drive1->Drive(), QDir::toNativeSeparators(QDir::rootPath()));
        QVERIFY(!program.ended());
    }

    void positionIsReadOnOpeningAndStoredByExit()
    {
        TestHome home;
        home.store(QStringLiteral("frmSelectFileTop"), QStringLiteral(" 1200"));
        // The comma keeps this from reading as a number, so the window must stay at its design
        // position, noted below before the picker opens.
        home.store(QStringLiteral("frmSelectFileLeft"), QStringLiteral("1,5"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmSelectFile &F6 = program.app().SelectFile();
        const int designLeft = F6.Left();
        QTest::mouseClick(program.F1().ComSet, Qt::LeftButton);
        // Drops the sound of the options button; the two effects expected at the end belong to
        // opening the picker and to leaving it.
        program.sound.played.clear();
        QTest::mouseClick(program.app().Option().ComFIle, Qt::LeftButton);
        QCOMPARE(F6.Top(), 1200);
        QCOMPARE(F6.Left(), designLeft);
        QVERIFY(program.messages.shown.isEmpty());
        F6.SetTop(1500);
        QTest::mouseClick(F6.ComExit, Qt::LeftButton);
        QVERIFY(!F6.isVisible());
        // The picker's own exit button has stored this while the program still runs; 1500 becomes
        // " 1500", with a blank where a minus sign would stand.
        QCOMPARE(home.stored(QStringLiteral("frmSelectFileTop")), QStringLiteral(" 1500"));
        QCOMPARE(program.sound.played, (QStringList{"EFFECT7.WAV", "EFFECT7.WAV"}));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_SelectFile)
#include "tst_SelectFile.moc"
