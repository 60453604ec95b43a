// SPDX-License-Identifier: MIT
// frmMain: renaming a file in its name box and deleting the marked files.
#include "controls/ExImage.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "files/FileListBox.h"
#include "files/FileOperations.h"
#include "files/RenameNoReplace.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/PageLoader.h"
#include "modules/Paths.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

namespace {

// The rename's error block: the file keeps its name on disk and the file
// list is not refreshed.
void renameFailed(App &app, int Index, const QString &oldPath, int code)
{
    frmMain &F1 = app.Main();
    PlayEffect(app, Effect::Warning);
    switch (code) {
    case ErrCode::FileNotFound:
        // The thumbnail keeps the new path.
        MsgBox(app, QStringLiteral("File Not Find"), Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        F1.ImageName[Index]->SetText(QString());
        return;
    case ErrCode::FileExists:
        MsgBox(app, QStringLiteral("既に同名のﾌｧｲﾙが存在します。ﾌｧｲﾙ名を変更して下さい。(ﾌｧｲﾙ名は元のままです)"),
               Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        F1.ImageName[Index]->SetText(QString());
        F1.ExImage1[Index]->SetToolTipText(oldPath);
        return;
    default:
        FatalReport(app, QStringLiteral("F1.ImageName.Change"), code);
    }
}

} // namespace

void frmMain::ImageName_Change(int Index)
{
    // My List's entries are not renamed.
    if (app.S.SourceMode == ThumbnailSource::MyListPictures)
        return;
    // An emptied box leaves the file under its last name.
    const QString text = ImageName[Index]->Text();
    if (text.isEmpty())
        return;
    // The folder of the slot's path, with its separator, and the new name.
    const QString oldPath = ExImage1[Index]->ToolTipText();
    const QString newPath = oldPath.left(LastSepPos(oldPath)) + text;
    ExImage1[Index]->SetToolTipText(newPath);
    // Filling the page writes the path before the name: nothing to rename.
    if (newPath == oldPath)
        return;
    // The text goes to the file system as it is; a separator in it moves the
    // file into that folder of the same volume.
    try {
        RenameNoReplace(oldPath, newPath);
    } catch (const KivoError &e) {
        renameFailed(app, Index, oldPath, e.code());
        return;
    }
    // The file list shows the new name; the page is not reloaded.
    File1->Refresh();
}

void frmMain::ComDelete_MouseDown(const MouseArgs &args)
{
    AppState &S = app.S;
    // Shift, Ctrl or Alt deletes for good; otherwise the files go to the trash.
    const bool toTrash = args.shift == 0;
    // The marked files of the page on show, in slot order.
    DeleteRequest request{{}, toTrash ? DeleteMode::ToTrash : DeleteMode::Permanently, this};
    for (int i = S.PageStart; i < S.PageEnd; ++i) {
        const int slot = i % S.ImageBoxN;
        if (ImageName[slot]->BackColor() == ColourNumber::Marked)
            request.paths << ExImage1[slot]->ToolTipText();
    }
    PlayEffect(app, toTrash ? Effect::WindowOpenClose : Effect::Deleted);
    // The service asks, reports and lets the user cancel in its own dialogs,
    // so its result needs no action here.
    app.P.files.Delete(request);
    // Whatever the outcome, the folder is read again and its first page
    // shown, which clears every mark. The picture window is not re-pointed.
    RefreshFiles(app);
    ComDelete->setEnabled(false);
}
