// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "controls/MouseArgs.h"

#include <QImage>
#include <QLabel>

// A picture stretched to the element's size inside a single border; the
// element keeps its size when the picture changes.
class ImageElement : public Control<QLabel>, public EventSource
{
public:
    explicit ImageElement(QWidget *parent = nullptr);

    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }

    std::function<void(const MouseArgs &)> onMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
