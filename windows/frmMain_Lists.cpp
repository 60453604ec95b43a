// SPDX-License-Identifier: MIT
// frmMain: the switches of the registered lists, My List and Quick Access.
#include "controls/GraphicCheckBox.h"
#include "core/StoredSettings.h"
#include "modules/Effects.h"
#include "modules/MyList.h"
#include "modules/QuickAccess.h"
#include "modules/WindowPositions.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmQuick.h"

// Hooks both switches to their handlers: CheMyList passes its click on to MyListOn, while CheDir
// shows or hides the Quick Access window according to its own value.
void frmMain::wireRegisteredLists()
{
    CheMyList->onClick = [this] { CheMyList_Click(); };
    CheDir->onClick = [this] { CheDir_Click(); };
}

void frmMain::CheMyList_Click()
{
    MyListOn(app);
}

void frmMain::CheDir_Click()
{
    AppState &S = app.S;
    frmQuick &F = app.Quick();
    PlayEffect(app, Effect::Step);
    if (CheDir->Value() == 1) {
        // The position is loaded before the window shows and stored before it hides, both under
        // the same settings key.
        LoadWindowPosition(app, F, SettingKey::QuickWindow, S.frmQuickTop, S.frmQuickLeft);
        F.show();
        ShowQuickCount(app);
    } else {
        StoreWindowPosition(app, F, SettingKey::QuickWindow);
        F.hide();
    }
}
