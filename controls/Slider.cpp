// SPDX-License-Identifier: MIT
#include "controls/Slider.h"

#include <QSignalBlocker>

Slider::Slider(QWidget *parent)
    : Control<QSlider>(parent)
{
    setOrientation(Qt::Horizontal);
    setTickPosition(QSlider::TicksBelow);
    // Positions set from code block the signal, so every change seen here
    // is the user's.
    connect(this, &QSlider::valueChanged, this, [this] { RunUserEvent("Click", onClick); });
}

void Slider::SetValue(int position)
{
    const QSignalBlocker blocker(this);
    setValue(position);
}
