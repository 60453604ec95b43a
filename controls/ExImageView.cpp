// SPDX-License-Identifier: MIT
#include "controls/ExImageView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isDragMode(int mode)
{
    return mode == 0 || mode == 1;
}

} // namespace

ExImageView::ExImageView(QWidget *parent)
    : Control<QWidget>(parent)
{
    setAcceptDrops(false);
}

void ExImageView::SetImage(const QImage &image)
{
    m_image = image;
    update();
}

void ExImageView::SetStretch(bool on)
{
    m_stretch = on;
    update();
}

bool ExImageView::SetDragMode(int mode)
{
    if (!isDragMode(mode))
        return false;
    m_dragMode = mode;
    return true;
}

bool ExImageView::SetOLEDragMode(int mode)
{
    if (!isDragMode(mode))
        return false;
    m_oleDragMode = mode;
    return true;
}

void ExImageView::DrawFocusFrame(QPainter &painter, const QRect &box, const QColor &colour)
{
    painter.save();
    // A pen 2 wide reaches 1 to each side of its line, so the rect is drawn 1 inside the box and
    // the frame is not clipped at the edge.
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(1, 1, -1, -1));
    painter.restore();
}

void ExImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        // Stretch on fills the whole rect without regard to proportions; the host keeps them by
        // the rect it gives this element.
        if (m_stretch)
            painter.drawImage(QRectF(rect()), m_image);
        else
            painter.drawImage(QRectF(QPointF(0, 0), m_image.deviceIndependentSize()), m_image);
    }
    // The host's focus frame goes on over the picture where it covers the
    // host's edge.
    if (const QWidget *host = parentWidget(); host != nullptr && host->hasFocus())
        DrawFocusFrame(painter, QRect(-pos(), host->size()), host->palette().color(QPalette::Highlight));
}

void ExImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        m_pressPos = event->position().toPoint();
    }
    // Accepting keeps the press from going on to the host widget.
    event->accept();
}

void ExImageView::mouseMoveEvent(QMouseEvent *event)
{
    // The flag says that the press began here and has not yet become a drag; the button state
    // covers a release that never arrived.
    if (!m_leftDown || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the callback, which may run a whole drag before it returns, so each press
    // reports one gesture at most.
    m_leftDown = false;
    if (onDragGesture)
        onDragGesture();
}

void ExImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    event->accept();
    // Called for every button, after the press state is cleared.
    if (onMouseRelease)
        onMouseRelease(*event);
}
