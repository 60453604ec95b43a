// SPDX-License-Identifier: MIT
#include "modules/Grid.h"

#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/TextBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

// Switches the main window between its 12 and 24 thumbnail layouts as ImageBoxN says, and enables
// or disables its command controls as one group. Slots 0 to 11 are left alone here; those from 12
// up are parked and hidden, or placed and shown. Any other ImageBoxN changes nothing.
void ArrangeGrid(App &app)
{
    frmMain &F1 = app.Main();
    if (app.S.ImageBoxN == 12) {
        F1.SetWidth(4500);
        for (int i = 12; i < frmMain::SlotCount; ++i) {
            F1.ExImage1[i]->SetVisible(false);
            F1.ExImage1[i]->SetLeft(3360);
            F1.ExImage1[i]->SetTop(4920);
            F1.ImageName[i]->SetVisible(false);
            F1.ImageName[i]->SetLeft(3360);
            F1.ImageName[i]->SetTop(4920);
        }
        F1.CheSize->SetValue(0);
    } else if (app.S.ImageBoxN == 24) {
        F1.SetWidth(6910);
        for (int i = 12; i < frmMain::SlotCount; ++i) {
            const int left = i < 18 ? 4440 : 5640;
            // Each column holds six rows: slot 17 gets row 5 and top 4915, and slot 18 starts the
            // next column at top 0.
            const int t = ((i - 12) % 6) * 983;
            F1.ExImage1[i]->SetLeft(left);
            F1.ExImage1[i]->SetTop(t);
            F1.ImageName[i]->SetLeft(left);
            F1.ImageName[i]->SetTop(t + 720);
        }
        // Showing waits until every box is placed, so none appears at its parked position.
        for (int i = 12; i < frmMain::SlotCount; ++i) {
            F1.ExImage1[i]->SetVisible(true);
            F1.ImageName[i]->SetVisible(true);
        }
        F1.CheSize->SetValue(1);
    }
}

void EnableMainButtons(App &app, bool enabled)
{
    frmMain &F1 = app.Main();
    for (QWidget *control : std::initializer_list<QWidget *>{
             F1.PutFullWindow, F1.CheDir, F1.CheMode, F1.CheMyList, F1.CheSize, F1.ComBack, F1.ComDelete, F1.ComHome,
             F1.ComLeftB, F1.ComNext, F1.ComReDo, F1.ComRightB, F1.ComSet, F1.ComShell, F1.ComStop, F1.ComTop})
        control->setEnabled(enabled);
}
