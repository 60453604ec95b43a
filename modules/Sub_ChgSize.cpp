/*
 * Switches the main window between 12 and 24 thumbnails by moving and showing or hiding the slots
 * from 12 on, and looks for deletion marks, which are kept only as the back colour of a slot's
 * name label. Any other ImageBoxN leaves the layout untouched.
 */
#include "modules/Sub_ChgSize.h"

#include "controls/ExImage.h"
#include "platform/GraphicCheckBox.h"
#include "platform/TextBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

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
            // Six slots fill a column from the top: slot 19 gives (19 - 12) % 6 = 1, so its
            // picture sits at 983 and its name at 1703.
            const int t = ((i - 12) % 6) * 983;
            F1.ExImage1[i]->SetLeft(left);
            F1.ExImage1[i]->SetTop(t);
            F1.ImageName[i]->SetLeft(left);
            F1.ImageName[i]->SetTop(t + 720);
        }
        // Shown in a second pass, once every slot has its place, so none appears at its old
        // position.
        for (int i = 12; i < frmMain::SlotCount; ++i) {
            F1.ExImage1[i]->SetVisible(true);
            F1.ImageName[i]->SetVisible(true);
        }
        F1.CheSize->SetValue(1);
    }
}

bool PageHasMarks(App &app)
{
    const AppState &S = app.S;
    // PageEnd is exclusive, and the remainder turns a file index into its slot: with 12 a page,
    // file 14 is in slot 2.
    for (int i = S.PageStart; i < S.PageEnd; ++i) {
        if (app.Main().ImageName[i % S.ImageBoxN]->BackColor() == ColourNumber::Marked)
            return true;
    }
    return false;
}
