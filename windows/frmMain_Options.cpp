// SPDX-License-Identifier: MIT
// frmMain: opening the options dialog, filled from the shared state.
#include "controls/CheckBox.h"
#include "controls/Label.h"
#include "controls/Slider.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "modules/Effects.h"
#include "modules/WindowPositions.h"
#include "sound/Sound.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmOption.h"

#include <QScopedValueRollback>
#include <cmath>

namespace {
// A check box's value from a number kept as text: the whole number nearest
// to it, halves to even, is 0 or not. Read without a conversion that could
// overflow on a damaged setting.
int boxValue(const QString &text)
{
    return std::fabs(NumberText::Val(text)) > 0.5 ? 1 : 0;
}
} // namespace

void frmMain::ComSet_Click()
{
    AppState &S = app.S;
    frmOption &F = app.Option();
    const bool muted = !S.SoundOff;
    {
        // The opening sound plays once, and the boxes' handlers that the
        // filling runs stay silent meanwhile.
        QScopedValueRollback<bool> silent(S.SoundOff);
        if (muted) {
            app.P.sound.PlaySync(Effect::Options);
            S.SoundOff = true;
        }
        fillOptionEditors();
        fillOptionSwitches();
    }
    F.CheSound->SetValue(muted ? 0 : 1);
    LoadWindowPosition(app, F, SettingKey::OptionWindow, S.frmOptionTop, S.frmOptionLeft);
    fillOptionTypeBoxes();
    fillOptionWait();
    F.CheMainTop->SetValue(S.MainTop ? 1 : 0);
    F.ShowOnTop();
}

void frmMain::fillOptionEditors()
{
    frmOption &F = app.Option();
    for (std::size_t i = 0; i < kEditorSettings.size(); ++i)
        F.TextEdit1[i]->SetText(app.S.*kEditorSettings[i].field);
}

void frmMain::fillOptionSwitches()
{
    frmOption &F = app.Option();
    F.Check1FileName->SetValue(boxValue(app.S.FileNameCls));
    F.CheFileSize->SetValue(app.S.FileSizeFlg ? 1 : 0);
    F.CheDBExec->SetValue(boxValue(app.S.DExec));
}

void frmMain::fillOptionTypeBoxes()
{
    const std::array<CheckBox *, 11> boxes = app.Option().TypeBoxes();
    for (std::size_t i = 0; i < kTypeSwitchSettings.size(); ++i)
        boxes[i]->SetValue(boxValue(app.S.*kTypeSwitchSettings[i].field));
}

void frmMain::fillOptionWait()
{
    frmOption &F = app.Option();
    // Hundredths first, so that 0.3 (29.999… tenths in binary) is position 3;
    // bounded before the conversion, since the slider takes 0 to 20 anyway.
    const double hundredths = std::clamp(std::trunc(NumberText::Val(app.S.Wait) * 100.0), -1.0, 10000.0);
    F.SldWait->SetValue(int(hundredths) / 10);
    F.LabWaitSec->SetCaption(frmOption::WaitText(F.SldWait->Value()));
}
