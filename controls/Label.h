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
    // From now on a caption too wide for a box of this width (the label's
    // own box, or the widest an auto-sized label may grow to) is drawn in a
    // horizontally condensed form of the label's present font, so that it is
    // shown whole.
    void SetFitWidth(int twips);

private:
    // Condenses the font until the caption fits the fit width.
    void fitCaption();
    bool captionFits() const;

    bool m_autoSize = false;
    int m_fitWidth = 0;
    QFont m_fitBase;
};
