// SPDX-License-Identifier: MIT
// frmMain: folder navigation, paging and the 12/24 switch.
#include "controls/GraphicCheckBox.h"
#include "controls/ListBox.h"
#include "controls/ProgramDrag.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "files/FileSystem.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Grid.h"
#include "modules/PageLoader.h"
#include "modules/PictureWindowView.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"

namespace {
// The disk prompt asks again after each OK while no disk is there; after
// this many prompts it gives up as if cancelled.
constexpr int kDiskPrompts = 5;
} // namespace

void frmMain::Drive1_Change()
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    // The folder list follows the drive; a drive without a disk asks for
    // one, a folder that cannot be shown falls back.
    for (int prompts = 0;;) {
        try {
            Dir1->SetPath(Drive1->Drive());
            return;
        } catch (const KivoError &e) {
            PlayEffect(app, Effect::Warning);
            switch (e.code()) {
            case ErrCode::DeviceUnavailable:
            case ErrCode::DiskNotReady:
                MsgBox(app, Drive1->Drive() + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい"), Msg::OKCancel, Msg::NoIcon,
                       ErrorTitle(e.code()));
                if (S.Answer == Msg::Cancel || ++prompts >= kDiskPrompts) {
                    Dir1->SetPath(S.CurrentDir);
                    Drive1->SetDrive(S.CurrentDir);
                }
                continue;
            default:
                if (!showCurrentFolderAfter(e.code()))
                    FatalReport(app, QStringLiteral("F1.Driv1.Change"), e.code());
                return;
            }
        }
    }
}

void frmMain::Dir1_Change()
{
    PlayEffect(app, Effect::SourceChanged);
    SetCaption(Dir1->Path());
    RefreshFiles(app);
    SyncFullWindow(app);
}

void frmMain::ComReDo_Click()
{
    PlayEffect(app, Effect::Step);
    app.S.PrevPageStart = 0;
    // RefreshFiles reads the folder again.
    RefreshFiles(app);
    SyncFullWindow(app);
}

void frmMain::Dir1_MouseDown(int)
{
    m_dirDrag->Arm();
}

void frmMain::File1_MouseDown(int)
{
    m_fileDrag->Arm();
}

void frmMain::ComRightB_Click()
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    S.FileCount =
        S.SourceMode == ThumbnailSource::MyListPictures ? app.MyList().List1->ListCount() : File1->ListCount();
    // The page moves on only when there is more than one page.
    if (S.FileCount > S.ImageBoxN) {
        if (S.FileCount > S.PageEnd) {
            S.PageStart += S.ImageBoxN;
            if (S.FileCount > S.PageStart + S.ImageBoxN)
                S.PageEnd += S.ImageBoxN;
            else
                S.PageEnd = S.FileCount;
        }
        loadTurnedPage(S.SteppingToLast);
    }
    S.PrevPageStart = S.PageStart;
}

void frmMain::ComLeftB_Click()
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    // Back one page, but not before the first.
    const int s = S.PageStart - S.ImageBoxN;
    if (s < 0) {
        S.PageStart = 0;
    } else {
        S.PageStart = s;
        if (S.PageEnd >= S.PageStart + S.ImageBoxN)
            S.PageEnd = S.PageStart + S.ImageBoxN;
    }
    loadTurnedPage(S.SteppingBack);
    S.PrevPageStart = S.PageStart;
}

void frmMain::loadTurnedPage(bool steppingFlag)
{
    AppState &S = app.S;
    if (S.PageStart == S.PrevPageStart || S.PageEnd <= 0)
        return;
    ClearSlots(app);
    PutImage(app);
    if (!steppingFlag && S.FullWindowOn) {
        S.FullSlot = 0;
        S.FullIndex = S.PageStart;
        ReNewFull(app);
    }
}

void frmMain::CheSize_MouseUp(const MouseArgs &)
{
    AppState &S = app.S;
    PlayEffect(app, Effect::SourceChanged);
    S.ImageBoxN = CheSize->Value() == 0 ? 12 : 24;
    S.PrevPageStart = -1;
    ArrangeGrid(app);
    RefreshFiles(app);
    SyncFullWindow(app);
}
