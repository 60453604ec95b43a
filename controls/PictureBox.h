// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "controls/MouseArgs.h"
#include "pictures/PictureLoader.h"

#include <QImage>
#include <QLabel>
#include <QRect>

// A box that shows a picture at one picture pixel per screen pixel and takes
// the picture's size; without a picture it keeps the size it had.
class PictureBox : public Control<QLabel>, public EventSource
{
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void SetPicture(const QImage &picture);
    // A metafile too large for one image (Picture::isPlayedInParts()): the
    // box takes its whole size but draws only the part in sight, so it never
    // holds more than one image of that part.
    void SetPictureInParts(const ::Picture &picture);
    // The picture set by SetPicture; null for a picture drawn in parts.
    const QImage &Picture() const { return m_picture; }
    // The size of the largest image the box holds, in pixels.
    QSize HeldImageSize() const;

    std::function<void(const MouseArgs &)> onMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Takes `pixels` device pixels' worth of logical size.
    void takeSize(const QSize &pixels);
    // Draws the part of the picture in `area` (logical pixels of the box).
    void drawPart(const QRect &area);

    QImage m_picture;
    ::Picture m_inParts;
    // The part last drawn and where it stands in the box: a repaint inside
    // it (the window uncovered, a scroll back) draws nothing anew.
    QImage m_part;
    QRect m_partArea;
};
