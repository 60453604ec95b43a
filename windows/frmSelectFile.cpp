// SPDX-License-Identifier: MIT
#include "windows/frmSelectFile.h"

#include "controls/GraphicButton.h"
#include "controls/ProgramDrag.h"
#include "core/KivoError.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "files/FileSystem.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/WindowPositions.h"
#include "system/MessageBox.h"
#include "windows/App.h"

#include <QDir>
#include <QScopedValueRollback>

namespace {
// The disk prompt asks again after each OK while no disk is there; after
// this many prompts it gives up as if cancelled.
constexpr int kDiskPrompts = 5;
} // namespace

frmSelectFile::frmSelectFile(App &app)
    : Form(app, QStringLiteral("ﾌｧｲﾙ選択"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelectFile"));
    Move(6000, 3645, 4740, 3705);
    createControls();
    wireHandlers();
    InstallEventRunner();
}

void frmSelectFile::createControls()
{
    // The lists start on the process's current drive and folder.
    Drive1 = new DriveListBox(this, app.P.drives);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->Move(120, 120, 2415, 300);
    Dir1 = new DirListBox(this, app.P.drives);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->Move(120, 600, 2415, 2610);
    File1 = new FileListBox(this, Dir1->Listing());
    File1->setObjectName(QStringLiteral("File1"));
    File1->Move(2640, 120, 2055, 2970);
    File1->SetBackColor(0x80000018);
    // The programs of the folder: by their extension on Windows; elsewhere
    // programs have none and are the files the user may run.
#ifdef Q_OS_WIN
    File1->SetPattern(QStringLiteral("*.exe"), Dir1->Listing());
#else
    File1->SetProgramsOnly(true, Dir1->Listing());
#endif
    ComExit = new GraphicButton(this);
    ComExit->setObjectName(QStringLiteral("ComExit"));
    ComExit->Move(3840, 3300, 855, 375);
    ComExit->SetCaption(QStringLiteral("EXIT"));
    ComExit->SetToolTipText(QStringLiteral("ﾌｧｲﾙ選択終了"));
}

void frmSelectFile::wireHandlers()
{
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    // The drop target reads the list itself (its folder and selected
    // name); the tag keeps the program's other targets from taking it for
    // the main window's file list.
    m_fileDrag = new ProgramDrag(File1, QStringLiteral("frmSelectFile.File1"),
                                 [this] { return File1->Path() + QDir::separator() + File1->FileName(); });
    File1->onMouseDown = [this](Qt::MouseButton button) { File1_MouseDown(int(button)); };
    ComExit->onClick = [this] { ComExit_Click(); };
}

void frmSelectFile::Drive1_Change()
{
    if (m_goingBack)
        return;
    for (int prompts = 0;;) {
        try {
            Dir1->SetPath(Drive1->Drive());
            return;
        } catch (const KivoError &e) {
            if (Drive1_Change_Error(e.code(), prompts))
                return;
        }
    }
}

bool frmSelectFile::Drive1_Change_Error(int code, int &prompts)
{
    PlayEffect(app, Effect::Warning);
    switch (code) {
    case ErrCode::PathFileAccess:
        MsgBox(app, QStringLiteral("ﾌｧｲﾙﾊﾟｽが無効です。前回のﾌｫﾙﾀﾞに移動します。"), Msg::OKOnly, Msg::Exclamation,
               ErrorTitle(code));
        Dir1->SetPath(FileSystem::CurDir());
        return true;
    case ErrCode::PathNotFound:
        MsgBox(app, QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりません。(無効にしました。)"), Msg::OKOnly,
               Msg::Exclamation, QStringLiteral("Folder Not Find"));
        Dir1->SetPath(FileSystem::CurDir());
        return true;
    case ErrCode::DeviceUnavailable:
    case ErrCode::DiskNotReady:
        // Tried again only after the user's OK, and not for ever.
        MsgBox(app, Drive1->Drive() + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい"), Msg::OKCancel, Msg::NoIcon,
               ErrorTitle(code));
        if (app.S.Answer == Msg::Cancel || ++prompts >= kDiskPrompts) {
            backToShownDrive();
            return true;
        }
        return false;
    default:
        FatalReport(app, QStringLiteral("F6.Drive1.Change"), code);
    }
}

void frmSelectFile::backToShownDrive()
{
    const QScopedValueRollback<bool> back(m_goingBack, true);
    Drive1->SetDrive(Dir1->Path());
}

void frmSelectFile::Dir1_Change()
{
    if (const FolderListing *fresh = Dir1->TakeChangeListing())
        File1->ShowListing(*fresh);
    else
        File1->SetPath(Dir1->Path());
}

void frmSelectFile::File1_MouseDown(int)
{
    m_fileDrag->Arm();
}

void frmSelectFile::ComExit_Click()
{
    PlayEffect(app, Effect::Step);
    hide();
    StoreWindowPosition(app, *this, SettingKey::SelectFileWindow);
}
