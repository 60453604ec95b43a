// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "controls/MouseArgs.h"

#include <QAbstractButton>
#include <QPixmap>

// A button that shows a picture instead of a caption: the up picture, or
// the down picture while pressed (or checked, for a check box).
class GraphicButton : public Control<QAbstractButton>, public EventSource
{
public:
    explicit GraphicButton(QWidget *parent = nullptr);

    // The up and down pictures, and the look while disabled (without one the
    // up picture is drawn faded).
    void SetPictures(const QPixmap &up, const QPixmap &down, const QPixmap &disabled = {});
    // A plain caption for buttons that show text (beside the icon, if set).
    void SetCaption(const QString &caption)
    {
        setText(caption);
        RefreshAccessibleName();
    }

    std::function<void()> onClick;
    std::function<void(const MouseArgs &)> onMouseDown;
    std::function<void(const MouseArgs &)> onMouseUp;

    // Runs the click as if the user had pressed the button.
    void ClickByUser() { RunUserEvent("Click", onClick); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    virtual bool showsDown() const { return isDown(); }

private:
    QPixmap m_up;
    QPixmap m_down;
    QPixmap m_disabled;
};
