// SPDX-License-Identifier: MIT
#include "modules/DragModes.h"

#include "controls/ExImage.h"
#include "files/FileListBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

namespace {
// The drag settings of the slots of the current grid size; the others keep
// theirs.
void setSlotDragModes(App &app, int dragMode, int oleDragMode)
{
    frmMain &F1 = app.Main();
    for (int i = 0; i < app.S.ImageBoxN && i < frmMain::SlotCount; ++i) {
        F1.ExImage1[i]->SetDragMode(dragMode);
        F1.ExImage1[i]->SetOLEDragMode(oleDragMode);
    }
}
} // namespace

void SetOleMode(App &app)
{
    setSlotDragModes(app, 0, 1);
    // The file list offers its selected files to other programs.
    app.Main().File1->SetOLEDragMode(1);
}

void SetLocalMode(App &app)
{
    setSlotDragModes(app, 1, 0);
    // The file list is dragged inside the program only. The folder list is
    // so in both modes, and both lists take files and folders dropped from
    // other programs in both modes.
    app.Main().File1->SetOLEDragMode(0);
}
