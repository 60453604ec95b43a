// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Makes a widget the target of the program's own drags: a drag started by
// one of our controls is offered to `accepts` with its source control, and
// a drop hands the source to `onDrop`. Drags from other programs are
// refused, and so is anything the widget would take by itself (a text box
// taking dropped text).
class DropTarget : public QObject
{
public:
    DropTarget(QWidget *target, std::function<bool(QObject *source)> accepts,
               std::function<void(QObject *source)> onDrop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QObject *)> m_accepts;
    std::function<void(QObject *)> m_onDrop;
};
