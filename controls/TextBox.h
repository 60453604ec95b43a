// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QLineEdit>

// A one-line text box. Its change handler runs whenever the text changes:
// at once when the program sets it, through the event runner when the user
// types.
class TextBox : public Control<QLineEdit>, public EventSource
{
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text);

    std::function<void()> onChange;
};
