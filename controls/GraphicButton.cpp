// SPDX-License-Identifier: MIT
#include "controls/GraphicButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// Paints a button from pictures and raises its mouse events through RunUserEvent. The picture
// follows showsDown(), which a subclass can override, and the enabled state. A click reaches
// onClick through Qt's clicked signal, while the press and release overrides raise their own
// events around Qt's handling.
GraphicButton::GraphicButton(QWidget *parent)
    : Control<QAbstractButton>(parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { RunUserEvent("Click", onClick); });
}

void GraphicButton::SetPictures(const QPixmap &up, const QPixmap &down, const QPixmap &disabled)
{
    m_up = up;
    m_down = down;
    m_disabled = disabled;
    update();
}

void GraphicButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &picture = showsDown() ? m_down : m_up;
    // With no picture for the present state the style draws a push button with text and icon, even
    // when a disabled picture is set.
    if (picture.isNull()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        option.icon = icon();
        option.iconSize = iconSize();
        option.state |= showsDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    if (!isEnabled() && !m_disabled.isNull()) {
        painter.drawPixmap(rect(), m_disabled);
        return;
    }
    // Fades whichever picture was chosen above, up or down.
    if (!isEnabled())
        painter.setOpacity(0.4);
    painter.drawPixmap(rect(), picture);
}

void GraphicButton::mousePressEvent(QMouseEvent *event)
{
    // The press is taken first: a mouse-down handler may run for a long time
    // (a slide show) and handle the release itself meanwhile.
    const MouseArgs args = ToMouseArgs(event);
    QAbstractButton::mousePressEvent(event);
    if (onMouseDown)
        RunUserEvent("MouseDown", [this, args] { onMouseDown(args); });
}

void GraphicButton::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs args = ToMouseArgs(event);
    // Qt emits clicked from its own release handling below, so the mouse-up event is raised before
    // the click.
    if (onMouseUp)
        RunUserEvent("MouseUp", [this, args] { onMouseUp(args); });
    QAbstractButton::mouseReleaseEvent(event);
}
