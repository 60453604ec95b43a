// SPDX-License-Identifier: MIT
#include "controls/TextBox.h"

#include <QSignalBlocker>

TextBox::TextBox(QWidget *parent)
    : Control<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { RunUserEvent("Change", onChange); });
}

void TextBox::SetText(const QString &newText)
{
    if (newText == text())
        return;
    {
        const QSignalBlocker blocker(this);
        setText(newText);
        // The box shows the start of a text longer than itself; setText
        // leaves the cursor, and with it the view, at the end.
        setCursorPosition(0);
    }
    if (onChange)
        onChange();
}
