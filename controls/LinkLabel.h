// SPDX-License-Identifier: MIT
#pragma once

#include "controls/EventSource.h"
#include "controls/Label.h"

// A label that reacts to a click, as a link does: it shows the hand pointer
// over it and runs its click handler when the left button is released on it.
class LinkLabel : public Label, public EventSource
{
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
