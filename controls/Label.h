// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"

#include <QLabel>

// A text label; with auto-size it takes the size of its text.
class Label : public Control<QLabel>
{
public:
    explicit Label(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);

    void SetBorder(bool on);
    void SetAutoSize(bool on) { m_autoSize = on; }
    void SetForeColor(std::uint32_t number);

private:
    bool m_autoSize = false;
};
