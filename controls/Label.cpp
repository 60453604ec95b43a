// SPDX-License-Identifier: MIT
#include "controls/Label.h"

Label::Label(QWidget *parent)
    : Control<QLabel>(parent)
{
}

namespace {
// Narrower than this the digits run together.
constexpr int kMinStretch = 50;
constexpr int kStretchStep = 2;
} // namespace

void Label::SetCaption(const QString &caption)
{
    setText(caption);
    if (m_fitWidth > 0)
        fitCaption();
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

void Label::SetFitWidth(int twips)
{
    m_fitWidth = twips;
    m_fitBase = font();
    fitCaption();
}

void Label::fitCaption()
{
    QFont font = m_fitBase;
    setFont(font);
    for (int stretch = QFont::Unstretched; stretch > kMinStretch && !captionFits();) {
        stretch -= kStretchStep;
        font.setStretch(stretch);
        setFont(font);
    }
}

bool Label::captionFits() const
{
    const int boxPx = Twips::ToPx(m_fitWidth);
    if (m_autoSize)
        return sizeHint().width() <= boxPx;
    // As QLabel lays out its text: inside the frame and the margins, less
    // the indent on the side the text is aligned to, which is half an "x"
    // for a label with a frame and no indent of its own.
    int indentPx = indent();
    if (indentPx < 0)
        indentPx = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return fontMetrics().horizontalAdvance(text()) <= boxPx - 2 * frameWidth() - 2 * margin() - indentPx;
}
