#include "modules/Sub_FullWindow.h"

#include "core/NumberText.h"
#include "platform/KivoError.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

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
