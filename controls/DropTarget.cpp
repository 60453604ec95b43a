// SPDX-License-Identifier: MIT
#include "controls/DropTarget.h"

#include <QDropEvent>
#include <QWidget>

// Filters the target's drag events so that the widget's own handlers never see them. The target is
// also the QObject parent, so Qt deletes the filter with the widget. Both callbacks must be set,
// since they are called without a check.
DropTarget::DropTarget(QWidget *target, std::function<bool(QObject *)> accepts, std::function<void(QObject *)> onDrop)
    : QObject(target)
    , m_accepts(std::move(accepts))
    , m_onDrop(std::move(onDrop))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        QObject *source = drag->source();
        if (source && m_accepts(source))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Refused drags are consumed too.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QObject *source = drop->source();
        if (source && m_accepts(source)) {
            drop->acceptProposedAction();
            m_onDrop(source);
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}
