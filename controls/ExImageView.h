// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"

#include <QImage>
#include <QPoint>
#include <functional>

class QColor;
class QMouseEvent;
class QPainter;

// The image element of a thumbnail: draws its picture scaled to its own
// rect (stretch on) or at the picture's natural size from its top-left,
// clipped to the rect (stretch off). The picture's natural size is the
// image's device-independent size, so the owner says it through the image's
// device pixel ratio. The element handles no drops.
class ExImageView : public Control<QWidget>
{
    Q_OBJECT

public:
    explicit ExImageView(QWidget *parent);

    // The frame that shows which thumbnail has the keyboard focus, drawn
    // along the inside of `box`.
    static void DrawFocusFrame(QPainter &painter, const QRect &box, const QColor &colour);

    const QImage &Image() const { return m_image; }
    void SetImage(const QImage &image);

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);

    // The element's own drag settings, 0 manual or 1 automatic; other
    // values are refused and leave the setting as it was.
    int DragMode() const { return m_dragMode; }
    bool SetDragMode(int mode);
    int OLEDragMode() const { return m_oleDragMode; }
    bool SetOLEDragMode(int mode);

    // A mouse button released over the element.
    std::function<void(const QMouseEvent &event)> onMouseRelease;
    // The left button was pressed on the element and the mouse then moved
    // the platform's drag distance: the owner may start a drag.
    std::function<void()> onDragGesture;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_stretch = true;
    int m_dragMode = 0;
    int m_oleDragMode = 0;
    bool m_leftDown = false;
    QPoint m_pressPos;
};
