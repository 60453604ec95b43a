// SPDX-License-Identifier: MIT
#include "controls/ImageElement.h"

#include <QMouseEvent>
#include <QPixmap>

// Keeps the picture as given beside the pixmap that the label stretches to its size, and raises a
// mouse-up event for any button.
ImageElement::ImageElement(QWidget *parent)
    : Control<QLabel>(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setScaledContents(true);
}

void ImageElement::SetPicture(const QImage &picture)
{
    m_picture = picture;
    // A null picture empties the label; the frame stays.
    if (picture.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(picture));
}

void ImageElement::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs args = ToMouseArgs(event);
    if (onMouseUp)
        RunUserEvent("MouseUp", [this, args] { onMouseUp(args); });
}
