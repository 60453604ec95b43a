// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"

#include <QProgressBar>
#include <algorithm>

// A progress bar without its percentage text. Set the range before the value, since SetValue
// clamps to the range in force: with 0 to 100, 150 becomes 100.
class ProgressBar : public Control<QProgressBar>
{
public:
    explicit ProgressBar(QWidget *parent = nullptr)
        : Control<QProgressBar>(parent)
    {
        setTextVisible(false);
    }

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    // Values beyond the range are held at its ends.
    void SetValue(int v) { setValue(std::clamp(v, minimum(), maximum())); }
};
