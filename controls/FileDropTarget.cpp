// SPDX-License-Identifier: MIT
#include "controls/FileDropTarget.h"

#include "controls/FileDragData.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

bool offersCopy(const QDropEvent &event)
{
    return (event.possibleActions() & Qt::CopyAction) != 0 && !FileDropTarget::LocalFiles(event.mimeData()).isEmpty();
}

// Takes the copy, or refuses the drag.
bool decide(QDropEvent &event)
{
    if (!offersCopy(event)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace

FileDropTarget::FileDropTarget(QWidget *target, std::function<void(const QStringList &)> onDrop)
    : QObject(target)
    , m_onDrop(std::move(onDrop))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
    // Item views get their drag events on the viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target)) {
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(this);
    }
}

QStringList FileDropTarget::LocalFiles(const QMimeData *data)
{
    if (!data)
        return {};
    // Our own drags know their files without asking for the data, which
    // would count as handing the files over.
    if (const auto *own = qobject_cast<const FileDragData *>(data))
        return own->Paths();
    if (!data->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool FileDropTarget::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        decide(*static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto &drop = *static_cast<QDropEvent *>(event);
        if (decide(drop)) {
            // The data of another program's drag lasts only for the drop
            // event: the paths are taken now.
            const QStringList paths = LocalFiles(drop.mimeData());
            QTimer::singleShot(0, this, [this, paths] { m_onDrop(paths); });
        }
        return true;
    }
    default:
        return false;
    }
}
