// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmQuick.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program showing a folder of three pictures, with a sub-folder "sub"
// holding two; a second folder can stand in for another drive.
struct QuickProgram
{
    // Pictures, the stored "Dir" setting and the drive list are all in place before Start() runs,
    // so the program finds them while starting. Without driveRoot the platform's drive list is
    // left as the fixture set it.
    explicit QuickProgram(const QString &driveRoot = QString())
        : program(home)
    {
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"})
            WritePicture(folder.filePath(QString::fromLatin1(name)), 8, 8);
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        WritePicture(folder.filePath(QStringLiteral("sub/d.bmp")), 8, 8);
        WritePicture(folder.filePath(QStringLiteral("sub/e.bmp")), 8, 8);
        home.store(QStringLiteral("Dir"), folder.path());
        // The lambda captures driveRoot by value, since the platform keeps it after the
        // constructor's reference has gone. The root comes first; doubleClickOnAnotherDrive
        // expects it to be the drive selected at start.
        if (!driveRoot.isEmpty())
            program.platform().drives = [driveRoot] { return QStringList{QDir::rootPath(), driveRoot}; };
        // The result is kept instead of checked here: a failing QVERIFY would return from the
        // constructor alone and let the test carry on. Tests therefore begin with
        // QVERIFY(p.started).
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    frmQuick &F() { return program.app().Quick(); }
    // The click toggles the switch, so a second call without closing in between would hide the
    // window again.
    void open() { QTest::mouseClick(F1().CheDir, Qt::LeftButton); }
    // Calls the drop handler directly with the dragged control as source; no mouse drag is
    // simulated.
    void drop(QObject *source)
    {
        program.Run("List1_DragDrop", [this, source] { F().List1_DragDrop(source); });
    }
    // The handler takes no row argument, so the row has to be made current before it runs.
    void doubleClick(int row)
    {
        F().List1->setCurrentRow(row);
        program.Run("List1_DblClick", [this] { F().List1_DblClick(); });
    }

    // Member order matters: program is built from home and so must follow it. Destruction runs in
    // reverse, so the program goes before its settings and its pictures.
    QTemporaryDir folder;
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// Quick Access: registering folders, going to them, their failures, and the
// window's switch.
class tst_QuickAccess : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test an empty current directory of its own. vanishedFolderIsRemoved also relies
    // on it, as the place the folder list falls back to.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void registerTheFolderShown_data()
    {
        QTest::addColumn<bool>("fromFileList");
        QTest::newRow("folder list") << false;
        QTest::newRow("file list: the folder, not the file") << true;
    }

    void registerTheFolderShown()
    {
        QFETCH(bool, fromFileList);
        QuickProgram p;
        QVERIFY(p.started);
        p.open();
        QCOMPARE(p.F().LabMyDir->Caption(), QStringLiteral("ﾌｫﾙﾀﾞ-数= 0"));
        QVERIFY(!p.F().ComDel->isEnabled());
        // Selects a file so that the file list has one to offer; the entry expected below is still
        // the folder's path.
        p.F1().File1->SetListIndex(1);
        // The two controls have different pointer types, so one branch is cast to give the
        // conditional a common type.
        QObject *source = fromFileList ? static_cast<QObject *>(p.F1().File1) : p.F1().Dir1;
        // Opening the window may already have played sounds, and the comparison below is against
        // the whole list.
        p.program.sound.played.clear();
        p.drop(source);
        QCOMPARE(p.F().List1->ListCount(), 1);
        QCOMPARE(p.F().List1->List(0), p.folder.path());
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT1.WAV"});
        QCOMPARE(p.F().LabMyDir->Caption(), QStringLiteral("ﾌｫﾙﾀﾞ-数= 1"));
        QVERIFY(p.F().ComDel->isEnabled());
        // The same folder again is refused.
        p.program.sound.played.clear();
        p.drop(source);
        QCOMPARE(p.F().List1->ListCount(), 1);
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT8.WAV"});
        // The messages were not cleared between the drops, so a single text also shows that the
        // first drop raised none.
        QCOMPARE(p.program.messages.texts(), QStringList{QStringLiteral("既に同名のﾌｫﾙﾀﾞ-が存在します。")});
        QCOMPARE(p.program.messages.shown[0].title, QStringLiteral("二重登録"));
        QCOMPARE(p.program.messages.shown[0].icon, Msg::NoIcon);
    }

    // A drag source that is neither of the two lists ends in a message and leaves the list empty,
    // while the program keeps running.
    void thumbnailIsRefusedWith438()
    {
        QuickProgram p;
        QVERIFY(p.started);
        p.open();
        p.program.sound.played.clear();
        p.drop(p.F1().ExImage1[0]);
        QCOMPARE(p.F().List1->ListCount(), 0);
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT8.WAV"});
        QCOMPARE(p.program.messages.texts(), QStringList{QStringLiteral("ﾌｧｲﾙは登録できません")});
        QCOMPARE(p.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 438"));
        QCOMPARE(p.program.messages.shown[0].buttons, Msg::OKOnly);
        QCOMPARE(p.program.messages.shown[0].icon, Msg::NoIcon);
        QVERIFY(!p.program.ended());
    }

    void doubleClickGoesToTheFolder()
    {
        QuickProgram p;
        QVERIFY(p.started);
        const QString sub = p.folder.filePath(QStringLiteral("sub"));
        p.F().List1->AddItem(sub);
        p.open();
        p.program.sound.played.clear();
        p.doubleClick(0);
        // Just the first sound is pinned, because loading the new folder may play others after it.
        QCOMPARE(p.program.sound.played.first(), QStringLiteral("EFFECT6.WAV"));
        QCOMPARE(p.F1().Dir1->Path(), sub);
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), sub + QStringLiteral("/d.bmp"));
        QCOMPARE(p.F1().lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void doubleClickOnAnotherDrive()
    {
        // Declared before the program so that the directory outlives it.
        QTemporaryDir drive;
        QDir(drive.path()).mkdir(QStringLiteral("pics"));
        const QString pics = drive.path() + QStringLiteral("/pics");
        WritePicture(pics + QStringLiteral("/x.bmp"), 8, 8);
        QuickProgram p(drive.path());
        QVERIFY(p.started);
        // The program starts on the root drive, so the double-click has to change the drive as
        // well as the folder.
        QCOMPARE(p.F1().Drive1->Drive(), QDir::rootPath());
        p.F().List1->AddItem(pics);
        p.open();
        p.doubleClick(0);
        QCOMPARE(p.F1().Drive1->Drive(), drive.path());
        QCOMPARE(p.F1().Dir1->Path(), pics);
        QCOMPARE(p.F1().ExImage1[0]->ToolTipText(), pics + QStringLiteral("/x.bmp"));
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void vanishedFolderIsRemoved()
    {
        QuickProgram p;
        QVERIFY(p.started);
        QTemporaryDir gone;
        const QString path = gone.path();
        p.F().List1->AddItem(path);
        p.F().List1->AddItem(p.folder.path());
        p.open();
        QCOMPARE(p.F().LabMyDir->Caption(), QStringLiteral("ﾌｫﾙﾀﾞ-数= 2"));
        QVERIFY(gone.remove());
        // The row is looked up, so the test does not depend on how the list orders its entries.
        const int row = p.F().List1->List(0) == path ? 0 : 1;
        p.doubleClick(row);
        QCOMPARE(p.program.messages.texts(), QStringList{QStringLiteral("ﾌｫﾙﾀﾞが見つかりません。(無効にしました。)")});
        QCOMPARE(p.program.messages.shown[0].title, QStringLiteral("Folder Not Find"));
        QCOMPARE(p.program.messages.shown[0].icon, Msg::Exclamation);
        QCOMPARE(p.F().List1->ListCount(), 1);
        QCOMPARE(p.F().List1->List(0), p.folder.path());
        QCOMPARE(p.F().LabMyDir->Caption(), QStringLiteral("ﾌｫﾙﾀﾞ-数= 1"));
        QCOMPARE(p.F1().Dir1->Path(), QDir::currentPath());
        QVERIFY(!p.program.ended());
    }

    // With OK then Cancel, the first answer causes a retry and the second stops it, giving 2
    // prompts. With no answers queued the prompt counts as OK each time, and the retries end after
    // 3.
    void driveWithoutDiskAsksABoundedNumberOfTimes_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("prompts");
        QTest::newRow("OK, then cancel") << QList<int>{Msg::OK, Msg::Cancel} << 2;
        QTest::newRow("OK every time") << QList<int>{} << 3;
    }

    void driveWithoutDiskAsksABoundedNumberOfTimes()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, prompts);
        // Held by pointer so that the directory can be deleted in the middle of the test; its path
        // is copied first for the later comparisons.
        auto drive = std::make_unique<QTemporaryDir>();
        const QString driveRoot = drive->path();
        const QString pics = driveRoot + QStringLiteral("/pics");
        QuickProgram p(driveRoot);
        QVERIFY(p.started);
        p.F().List1->AddItem(pics);
        p.open();
        // Removes the drive's root itself, after the program has started with it listed. That
        // separates this case from vanishedFolderIsRemoved, where the drive remains and the entry
        // is dropped.
        drive.reset();
        for (int answer : answers)
            p.program.messages.Answer(answer);
        p.doubleClick(0);
        const QString prompt = driveRoot + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい");
        // This constructor takes a count and a value: with prompts at 3 it expects three copies of
        // the same text.
        QCOMPARE(p.program.messages.texts(), QStringList(prompts, prompt));
        QCOMPARE(p.program.messages.shown[0].buttons, Msg::OKCancel);
        // Back to the start-up drive; the entry stays, the disk may return.
        QCOMPARE(p.F1().Dir1->Path(), p.program.app().S.CurrentDir);
        QCOMPARE(p.F1().Drive1->Drive(), p.program.app().S.CurrentDir);
        QCOMPARE(p.F().List1->ListCount(), 1);
        QVERIFY(!p.program.ended());
    }

    void deleteSelectedEntries()
    {
        QuickProgram p;
        QVERIFY(p.started);
        for (const char *path : {"/a", "/b", "/c"})
            p.F().List1->AddItem(QString::fromLatin1(path));
        p.open();
        // Rows 0 and 2 are chosen with a gap: once "/a" is gone, "/c" moves from row 2 to row 1,
        // so deletion must cope with shifting rows to leave just "/b".
        p.F().List1->SetSelected(0, true);
        p.F().List1->SetSelected(2, true);
        p.program.sound.played.clear();
        QTest::mouseClick(p.F().ComDel, Qt::LeftButton);
        // One sound per deleted entry. The extra parentheses keep the macro from splitting its
        // arguments at the comma inside the braces.
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT2.WAV", "EFFECT2.WAV"}));
        QCOMPARE(p.F().List1->ListCount(), 1);
        QCOMPARE(p.F().List1->List(0), QStringLiteral("/b"));
        p.F().List1->SetSelected(0, true);
        QTest::mouseClick(p.F().ComDel, Qt::LeftButton);
        QCOMPARE(p.F().LabMyDir->Caption(), QStringLiteral("ﾌｫﾙﾀﾞ-数= 0"));
        QVERIFY(!p.F().ComDel->isEnabled());
    }

    void switchAndExitStoreThePosition()
    {
        QuickProgram p;
        QVERIFY(p.started);
        // Stored after Start(), so the 2100 checked below can come only from a read made later,
        // when the window opens.
        p.home.store(QStringLiteral("frmQuickTop"), QStringLiteral(" 2100"));
        p.open();
        QVERIFY(!p.F().isHidden());
        QCOMPARE(p.F().Top(), 2100);
        QCOMPARE(p.program.app().S.frmQuickTop, QStringLiteral(" 2100"));
        p.F().SetLeft(4500);
        p.program.sound.played.clear();
        QTest::mouseClick(p.F().ComExit, Qt::LeftButton);
        QCOMPARE(p.F1().CheDir->Value(), 0);
        QVERIFY(p.F().isHidden());
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT7.WAV"});
        // Positions are stored as text with a leading space, so 4500 becomes " 4500".
        QCOMPARE(p.home.stored(QStringLiteral("frmQuickTop")), QStringLiteral(" 2100"));
        QCOMPARE(p.home.stored(QStringLiteral("frmQuickLeft")), QStringLiteral(" 4500"));
        // The switch closes it just as well, and the list is kept.
        p.F().List1->AddItem(QStringLiteral("/kept"));
        // This click opens the window because ComExit put the switch back to 0; the next click
        // closes it.
        p.open();
        QTest::mouseClick(p.F1().CheDir, Qt::LeftButton);
        QVERIFY(p.F().isHidden());
        QCOMPARE(p.F().List1->ListCount(), 1);
    }

    // Registers a folder, ends the program through the main window's exit, then starts a second
    // one on the same settings. p stays in scope, so the folder still exists for the second start.
    void entriesSurviveARestart()
    {
        QuickProgram p;
        QVERIFY(p.started);
        p.open();
        p.drop(p.F1().Dir1);
        p.program.Run("ComExit", [&] { p.F1().ComExit_Click(); });
        QVERIFY(p.program.ended());
        ProgramFixture again(p.home);
        QVERIFY(again.Start());
        QCOMPARE(again.app().Quick().List1->ListCount(), 1);
        QCOMPARE(again.app().Quick().List1->List(0), p.folder.path());
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_QuickAccess)
#include "tst_QuickAccess.moc"
