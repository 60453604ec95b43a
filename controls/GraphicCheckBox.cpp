// SPDX-License-Identifier: MIT
#include "controls/GraphicCheckBox.h"

#include <QMouseEvent>
#include <QSignalBlocker>

GraphicCheckBox::GraphicCheckBox(QWidget *parent)
    : GraphicButton(parent)
{
    setCheckable(true);
}

void GraphicCheckBox::SetValue(int value)
{
    const bool checked = value != 0;
    if (checked == isChecked())
        return;
    {
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    update();
    if (onClick)
        onClick();
}

void GraphicCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The toggle and its click handler come first, then the mouse-up handler
    // sees the new value.
    const MouseArgs args = ToMouseArgs(event);
    QAbstractButton::mouseReleaseEvent(event);
    if (onMouseUp)
        RunUserEvent("MouseUp", [this, args] { onMouseUp(args); });
}
