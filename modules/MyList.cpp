// SPDX-License-Identifier: MIT
#include "modules/MyList.h"

#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "modules/PageLoader.h"
#include "modules/PictureWindowView.h"
#include "modules/WindowPositions.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmQuick.h"

namespace {

// The window was hidden in picture mode: the list's first page comes back
// and the folder lists go out of use again.
void reopenInPictureMode(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    S.SourceMode = ThumbnailSource::MyListPictures;
    S.FileCount = app.MyList().List1->ListCount();
    SetFolderListsEnabled(app, false);
    SetQuickListEnabled(app, false);
    ColourFolderLists(app, ListColour::OutOfUse);
    F1.File1->SetBackColor(ColourNumber::Filled);
    S.PageStart = 0;
    S.PageEnd = std::min(S.ImageBoxN, S.FileCount);
    S.PrevPageStart = 0;
    PutImage(app);
}

void openMyList(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    frmMyList &F = app.MyList();
    if (F.CheMyListMode->Value() == 1) {
        reopenInPictureMode(app);
    } else {
        // Local drag mode, so that thumbnails can be dragged into the list.
        F1.CheMode->SetValue(1);
        S.FileCount = F1.File1->ListCount();
        F1.CheMyList->SetToolTipText(kCollectTip);
        F.CheMyListMode->SetToolTipText(kCollectTip);
        S.SourceMode = ThumbnailSource::MyListCollect;
    }
    LoadWindowPosition(app, F, SettingKey::MyListWindow, S.frmMyListTop, S.frmMyListLeft);
    F.show();
    ShowMyListCount(app);
}

void closeMyList(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    frmMyList &F = app.MyList();
    // The page bounds stay as they are.
    S.SourceMode = ThumbnailSource::Folder;
    S.FileCount = F1.File1->ListCount();
    ColourFolderLists(app, ListColour::InUse);
    F1.File1->SetBackColor(ColourNumber::Filled);
    SetFolderListsEnabled(app, true);
    SetQuickListEnabled(app, true);
    F1.CheMyList->SetValue(0);
    F.hide();
    StoreWindowPosition(app, F, SettingKey::MyListWindow);
    // Closed in picture mode: the folder comes back, and the switch stays
    // on so that the next opening shows the list's pictures again. The
    // picture window follows the re-read source, as after every re-read.
    if (F.CheMyListMode->Value() == 1) {
        RefreshFiles(app);
        SyncFullWindow(app);
    }
    // Back to the OLE drag mode.
    F1.CheMode->SetValue(0);
}

} // namespace

void MyListOn(App &app)
{
    if (app.Main().CheMyList->Value() == 1)
        openMyList(app);
    else
        closeMyList(app);
}

void ShowMyListCount(App &app)
{
    frmMyList &F = app.MyList();
    app.S.MyListCount = F.List1->ListCount();
    F.LabMyList->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + NumberText::Str(app.S.MyListCount));
    const bool any = app.S.MyListCount != 0;
    F.ComDel->setEnabled(any);
    F.CheMyListMode->setEnabled(any);
}

void SetFolderListsEnabled(App &app, bool enabled)
{
    frmMain &F1 = app.Main();
    F1.Drive1->setEnabled(enabled);
    F1.Dir1->setEnabled(enabled);
    F1.File1->setEnabled(enabled);
}

void ColourFolderLists(App &app, std::uint32_t driveAndFolder)
{
    frmMain &F1 = app.Main();
    F1.Drive1->SetBackColor(driveAndFolder);
    F1.Dir1->SetBackColor(driveAndFolder);
}

void SetQuickListEnabled(App &app, bool enabled)
{
    ListBox &list = *app.Quick().List1;
    list.setEnabled(enabled);
    list.SetBackColor(enabled ? ListColour::Registered : ListColour::OutOfUse);
}

void PointPictureWindowAtPage(App &app)
{
    AppState &S = app.S;
    if (!S.FullWindowOn)
        return;
    // A page that starts later than the list's first entry (its last page
    // lost its entries and the loader stepped back) is pointed at its own
    // first entry, so that the counter names the picture on show.
    if (S.FileCount > 0 && S.PageStart > 0) {
        S.FullIndex = S.PageStart;
        S.FullSlot = 0;
        ReNewFull(app);
        return;
    }
    SyncFullWindow(app);
}
