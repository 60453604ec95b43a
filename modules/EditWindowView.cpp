// SPDX-License-Identifier: MIT
#include "modules/EditWindowView.h"

#include "controls/PictureBox.h"
#include "modules/Grid.h"
#include "windows/App.h"
#include "windows/frmEdit.h"
#include "windows/frmFullWindow.h"

QString GroupedNumber(qint64 value)
{
    // The sign is taken off first so that it is not counted as a digit.
    QString digits = QString::number(value < 0 ? -value : value);
    // Working from the right keeps the remaining positions valid: 1234567 gets commas at 4 and
    // then 1, giving 1,234,567. Stopping at 0 keeps 123 free of a leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString ByteCountText(qint64 bytes)
{
    return GroupedNumber(bytes) + QStringLiteral("ﾊﾞｲﾄ");
}

QString PixelSizeText(int width, int height)
{
    return GroupedNumber(width) + QStringLiteral("×") + GroupedNumber(height) + QStringLiteral("ﾋﾟｸｾﾙ");
}

void HandOverToEditWindow(App &app)
{
    EnableMainButtons(app, false);
    const PictureBox &Picture1 = *app.FullWindow().Picture1;
    frmEdit &F7 = app.Edit();
    F7.TakePicture(Picture1.Picture(), Picture1.ToolTipText());
    F7.ShowOnTop();
}
