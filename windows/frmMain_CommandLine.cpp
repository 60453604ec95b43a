// SPDX-License-Identifier: MIT
// frmMain: opening the folder or file named on the command line, at start or
// handed over by a later start.
#include "controls/GraphicCheckBox.h"
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/Drives.h"
#include "files/FileListBox.h"
#include "modules/Effects.h"
#include "modules/PageLoader.h"
#include "modules/PictureWindowView.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QScopedValueRollback>
#include <algorithm>

void frmMain::OpenStartTarget(const StartTarget &target)
{
    if (target.IsEmpty())
        return;
    AppState &S = app.S;
    // Opening what was asked for is not a click of the user's: no effects.
    const QScopedValueRollback silent(S.SoundOff, true);
    try {
        if (Dir1->Path() == target.folder) {
            // The folder list shows it already (the program was started in
            // it): its change handler shows the first page.
            Dir1_Change();
        } else {
            Drive1->SetDrive(DriveOf(target.folder, app.P.drives()));
            Dir1->SetPath(target.folder);
        }
    } catch (const KivoError &) {
        // The folder went away since it was named: the program goes on
        // with the folder it shows.
        PlayEffect(app, Effect::Warning);
        return;
    }
    if (!target.fileName.isEmpty() && S.SourceMode == ThumbnailSource::Folder)
        showStartFile(target.fileName);
    raise();
    activateWindow();
}

// Turns to the page holding the file and shows it in the picture window. A
// file the list does not show (a type switched off) leaves the first page.
void frmMain::showStartFile(const QString &fileName)
{
    AppState &S = app.S;
    int index = -1;
    for (int i = 0; i < File1->ListCount() && index < 0; ++i) {
        if (File1->List(i) == fileName)
            index = i;
    }
    if (index < 0)
        return;
    const int pageStart = index - index % S.ImageBoxN;
    if (pageStart != S.PageStart) {
        S.PageStart = pageStart;
        S.PageEnd = std::min(pageStart + S.ImageBoxN, S.FileCount);
        ClearSlots(app);
        PutImage(app);
        S.PrevPageStart = S.PageStart;
    }
    if (PutFullWindow->Value() != 1)
        PutFullWindow->SetValue(1);
    S.FullSlot = index - pageStart;
    S.FullIndex = index;
    ReNewFull(app);
}
