// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QSlider>

// A horizontal slider with a tick at every step. Its click handler runs when
// the user moves it (mouse, wheel or keys); a position set from code runs
// nothing.
class Slider : public Control<QSlider>, public EventSource
{
public:
    explicit Slider(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int position);

    std::function<void()> onClick;
};
