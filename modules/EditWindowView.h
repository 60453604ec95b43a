// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;

// The edit window's texts and its hand-over from the picture window.

// A count grouped by threes: "12,345", "-1,024", "0".
QString GroupedNumber(qint64 value);
// A file length as the status bar shows it: "12,345ﾊﾞｲﾄ".
QString ByteCountText(qint64 bytes);
// A size in pixels as the status bar shows it: "1,024×768ﾋﾟｸｾﾙ".
QString PixelSizeText(int width, int height);

// Hands the picture window's picture to the edit window: the main buttons
// are disabled, the edit window is loaded if need be, filled and shown on
// top. The picture window has hidden itself before.
void HandOverToEditWindow(App &app);
