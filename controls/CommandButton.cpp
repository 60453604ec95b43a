// SPDX-License-Identifier: MIT
#include "controls/CommandButton.h"

// Hands clicks to onClick through RunUserEvent.
CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : Control<QPushButton>(parent)
{
    setText(caption);
    // In a dialog, an auto-default button would take Enter while focused.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { RunUserEvent("Click", onClick); });
}
