// SPDX-License-Identifier: MIT
#pragma once

class QMouseEvent;

// Mouse arguments in the program's numbers: button 1 left, 2 right, 4 middle;
// shift 1 Shift, 2 Ctrl, 4 Alt; x and y in twips.
struct MouseArgs
{
    int button = 0;
    int shift = 0;
    float x = 0;
    float y = 0;
};

MouseArgs ToMouseArgs(const QMouseEvent *event);
