// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QPushButton>

// A push button with a caption; a click runs its click handler.
class CommandButton : public Control<QPushButton>, public EventSource
{
public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

    std::function<void()> onClick;
};
