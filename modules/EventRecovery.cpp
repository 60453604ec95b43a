// SPDX-License-Identifier: MIT
#include "modules/EventRecovery.h"

#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileSystem.h"
#include "files/FolderAccess.h"
#include "windows/App.h"
#include "windows/frmMain.h"

namespace {
bool listable(const QString &folder)
{
    try {
        RequireListableFolder(folder);
        return true;
    } catch (const KivoError &) {
        return false;
    }
}
} // namespace

void RecoverMainWindow(App &app)
{
    frmMain &F1 = app.Main();
    if (listable(F1.Dir1->Path()))
        return;
    // Setting the folder raises Dir1_Change, which loads its first page.
    for (const QString &fallback : {FileSystem::CurDir(), app.S.CurrentDir}) {
        try {
            F1.Dir1->SetPath(fallback);
            return;
        } catch (const KivoError &) {
            // Try the next fallback; with none left the folder stays as it is.
        }
    }
}
