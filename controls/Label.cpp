// SPDX-License-Identifier: MIT
#include "controls/Label.h"

Label::Label(QWidget *parent)
    : Control<QLabel>(parent)
{
}

void Label::SetCaption(const QString &caption)
{
    setText(caption);
    RefreshAccessibleName();
    if (m_autoSize) {
        const QSize hint = sizeHint();
        Move(Left(), Top(), Twips::FromPx(hint.width()), Twips::FromPx(hint.height()));
    }
}

void Label::SetBorder(bool on)
{
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void Label::SetForeColor(std::uint32_t number)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ColourNumber::ToColor(number));
    setPalette(p);
}
