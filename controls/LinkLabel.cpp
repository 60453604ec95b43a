// SPDX-License-Identifier: MIT
#include "controls/LinkLabel.h"

#include <QMouseEvent>

// Raises Click when the left button is released inside the label; letting go outside it raises
// nothing.
LinkLabel::LinkLabel(QWidget *parent)
    : Label(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Label::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        RunUserEvent("Click", onClick);
}
