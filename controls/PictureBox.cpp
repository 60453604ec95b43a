// SPDX-License-Identifier: MIT
#include "controls/PictureBox.h"

#include "pictures/PictureDecoder.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// Shows a picture either whole, as a pixmap that QLabel draws, or in parts, where paintEvent has
// the area in sight drawn and keeps that image for later repaints. m_inParts decides between the
// two, so SetPicture resets it, and SetPictureInParts calls SetPicture first to let go of the
// whole picture. Either way the box takes the picture's logical size.
PictureBox::PictureBox(QWidget *parent)
    : Control<QLabel>(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::SetPicture(const QImage &picture)
{
    m_inParts = {};
    m_part = {};
    m_partArea = {};
    m_picture = picture;
    if (picture.isNull()) {
        clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    // One picture pixel per device pixel: on a high-density screen the
    // picture's logical size shrinks accordingly.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
    takeSize(picture.size());
}

void PictureBox::SetPictureInParts(const ::Picture &picture)
{
    SetPicture(QImage());
    m_inParts = picture;
    takeSize(picture.pixelSize);
    update();
}

QSize PictureBox::HeldImageSize() const
{
    return m_inParts.isPlayedInParts() ? m_part.size() : m_picture.size();
}

void PictureBox::takeSize(const QSize &pixels)
{
    // At a pixel ratio of 2, a picture 300 pixels wide takes 150 logical pixels, which Move needs
    // in twips.
    const QSize logical = (QSizeF(pixels) / devicePixelRatioF()).toSize();
    Move(Left(), Top(), Twips::FromPx(logical.width()), Twips::FromPx(logical.height()));
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    if (!m_inParts.isPlayedInParts()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect exposed = event->rect().intersected(rect());
    // Draws all that is in sight, not just the exposed strip, so that the next repaints find their
    // area already held.
    if (!m_partArea.contains(exposed))
        drawPart(visibleRegion().boundingRect().united(exposed).intersected(rect()));
    if (m_part.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_partArea.topLeft(), m_part);
}

void PictureBox::drawPart(const QRect &area)
{
    const qreal ratio = devicePixelRatioF();
    // Rounds outwards to whole device pixels: at a ratio of 1.5, a logical span from 1 to 4 is 1.5
    // to 6 and becomes 1 to 6.
    const QRect device = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
    // A part that cannot be drawn (a damaged record) leaves the area blank,
    // and is not tried again until another area comes into sight.
    m_part = PictureDecoder::PlayPart(m_inParts, device);
    m_part.setDevicePixelRatio(ratio);
    m_partArea = area;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs args = ToMouseArgs(event);
    if (onMouseUp)
        RunUserEvent("MouseUp", [this, args] { onMouseUp(args); });
}
