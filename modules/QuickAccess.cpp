// SPDX-License-Identifier: MIT
#include "modules/QuickAccess.h"

#include "controls/GraphicButton.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "core/NumberText.h"
#include "windows/App.h"
#include "windows/frmQuick.h"

// Counts List1 afresh and derives the caption and the delete button's state from that one number,
// so it must run again after the list changes; an empty list disables ComDel.
void ShowQuickCount(App &app)
{
    frmQuick &F = app.Quick();
    app.S.QuickCount = F.List1->ListCount();
    F.LabMyDir->SetCaption(QStringLiteral("ﾌｫﾙﾀﾞ-数=") + NumberText::Str(app.S.QuickCount));
    F.ComDel->setEnabled(app.S.QuickCount != 0);
}
