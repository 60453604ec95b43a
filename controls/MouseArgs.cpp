// SPDX-License-Identifier: MIT
#include "controls/MouseArgs.h"

#include "controls/Twips.h"

#include <QMouseEvent>

// Translates a Qt mouse event into plain numbers; shift is a sum of flags, so Shift held with Alt
// gives 1 + 4 = 5.
MouseArgs ToMouseArgs(const QMouseEvent *event)
{
    MouseArgs args;
    // This is the button that caused the event, so a plain move gives 0 even while one is held.
    switch (event->button()) {
    case Qt::LeftButton:
        args.button = 1;
        break;
    case Qt::RightButton:
        args.button = 2;
        break;
    case Qt::MiddleButton:
        args.button = 4;
        break;
    default:
        args.button = 0;
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    args.shift =
        (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
    args.x = float(event->position().x() * Twips::PerPixel);
    args.y = float(event->position().y() * Twips::PerPixel);
    return args;
}
