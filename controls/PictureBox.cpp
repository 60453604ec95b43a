// SPDX-License-Identifier: MIT
#include "controls/PictureBox.h"

#include <QMouseEvent>
#include <QPixmap>

PictureBox::PictureBox(QWidget *parent)
    : Control<QLabel>(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::SetPicture(const QImage &picture)
{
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
    const QSize logical = (QSizeF(picture.size()) / devicePixelRatioF()).toSize();
    Move(Left(), Top(), Twips::FromPx(logical.width()), Twips::FromPx(logical.height()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs args = ToMouseArgs(event);
    if (onMouseUp)
        RunUserEvent("MouseUp", [this, args] { onMouseUp(args); });
}
