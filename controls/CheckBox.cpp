// SPDX-License-Identifier: MIT
#include "controls/CheckBox.h"

#include <QSignalBlocker>

// Routes user clicks through RunUserEvent, while SetValue calls onClick directly.
CheckBox::CheckBox(const QString &caption, QWidget *parent)
    : Control<QCheckBox>(caption, parent)
{
    connect(this, &QCheckBox::clicked, this, [this] { RunUserEvent("Click", onClick); });
}

void CheckBox::SetValue(int value)
{
    // Any nonzero value counts as checked, so 2 reads back as 1.
    const bool checked = value != 0;
    if (checked == isChecked())
        return;
    {
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    if (onClick)
        onClick();
}
