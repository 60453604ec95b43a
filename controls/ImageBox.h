// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"

#include <QLabel>

// A picture shown in a fixed box.
class ImageBox : public Control<QLabel>
{
public:
    explicit ImageBox(QWidget *parent = nullptr)
        : Control<QLabel>(parent)
    {
        setScaledContents(true);
    }
};
