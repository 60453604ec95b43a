// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QCheckBox>

// A plain check box whose click handler runs when its value changes: from a
// user click, or at once when the program sets a different value.
class CheckBox : public Control<QCheckBox>, public EventSource
{
public:
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int value);

    std::function<void()> onClick;
};
