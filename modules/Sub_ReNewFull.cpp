#include "modules/Sub_ReNewFull.h"

#include "controls/ExImage.h"
#include "modules/Sub.h"
#include "modules/Sub_FullWindow.h"
#include "platform/PictureBox.h"
#include "platform/PictureLoader.h"
#include "resources/Artwork.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

QImage LoadPictureOrEmpty(App &app, const QString &path)
{
    if (path.isEmpty())
        return {};
    if (IsWavPath(path))
        return Artwork::ResourceBitmap(1);
    // A file deleted or damaged since its page was loaded shows as an empty
    // picture instead of ending the program.
    const std::optional<Picture> picture = app.P.pictures.Load(path);
    return picture ? picture->image : QImage();
}

void ShowSlot(App &app, int s)
{
    if (s < 0 || s >= frmMain::SlotCount)
        return;
    frmFullWindow &F2 = app.FullWindow();
    const QString path = app.Main().ExImage1[s]->ToolTipText();
    F2.Picture1->SetPicture(LoadPictureOrEmpty(app, path));
    F2.Picture1->SetToolTipText(path);
}

void ReNewFull(App &app)
{
    ShowSlot(app, app.S.FullSlot);
    FitFullWindow(app);
}
