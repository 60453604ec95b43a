// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "controls/MouseArgs.h"

#include <QImage>
#include <QLabel>

// A box that shows a picture at one picture pixel per screen pixel and takes
// the picture's size; without a picture it keeps the size it had.
class PictureBox : public Control<QLabel>, public EventSource
{
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }

    std::function<void(const MouseArgs &)> onMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
