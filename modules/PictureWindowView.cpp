// SPDX-License-Identifier: MIT
#include "modules/PictureWindowView.h"

#include "controls/ExImage.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "modules/Paths.h"
#include "pictures/PictureLoader.h"
#include "resources/Artwork.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

namespace {

// The picture of a path for the picture window: the sound picture for a WAV
// file, nothing for the empty path or a file that can no longer be read.
Picture pictureOrEmpty(App &app, const QString &path)
{
    if (path.isEmpty())
        return {};
    if (IsWavPath(path)) {
        Picture sound;
        sound.image = Artwork::ResourceBitmap(1);
        return sound;
    }
    // A file deleted or damaged since its page was loaded shows as an empty
    // picture instead of ending the program.
    return app.P.pictures.LoadForView(path).value_or(Picture());
}

} // namespace

void ShowPath(App &app, const QString &path)
{
    PictureBox &box = *app.FullWindow().Picture1;
    const Picture picture = pictureOrEmpty(app, path);
    if (picture.isPlayedInParts())
        box.SetPictureInParts(picture);
    else
        box.SetPicture(picture.image);
    box.SetToolTipText(path);
}

void ShowSlot(App &app, int s)
{
    if (s < 0 || s >= frmMain::SlotCount)
        return;
    ShowPath(app, app.Main().ExImage1[s]->ToolTipText());
}

void ReNewFull(App &app)
{
    ShowSlot(app, app.S.FullSlot);
    FitFullWindow(app);
}

void FitFullWindow(App &app)
{
    frmFullWindow &F2 = app.FullWindow();
    if (F2.isMinimized() || F2.isMaximized())
        throw KivoError(ErrCode::CannotSizeWindow);
    // The frame around the picture: 360 twips of title bar and borders in
    // height, 100 in width.
    F2.SetHeight(F2.Picture1->Height() + 360);
    F2.SetWidth(F2.Picture1->Width() + 100);
    app.Main().LabFIleNo->SetCaption(NumberText::Str(app.S.FullIndex + 1) + QStringLiteral("/") +
                                     NumberText::Str(app.S.FileCount));
}

void SyncFullWindow(App &app)
{
    AppState &S = app.S;
    if (!S.FullWindowOn)
        return;
    if (S.FileCount > 0) {
        S.FullIndex = 0;
        S.FullSlot = 0;
        ReNewFull(app);
        return;
    }
    S.FullIndex = -1;
    S.FullSlot = -1;
    frmMain &F1 = app.Main();
    F1.LabFIleNo->SetCaption(QStringLiteral("<No File>"));
    ShowPath(app, F1.ExImage1[0]->ToolTipText());
}

bool PageHasMarks(App &app)
{
    const AppState &S = app.S;
    for (int i = S.PageStart; i < S.PageEnd; ++i) {
        if (app.Main().ImageName[i % S.ImageBoxN]->BackColor() == ColourNumber::Marked)
            return true;
    }
    return false;
}
