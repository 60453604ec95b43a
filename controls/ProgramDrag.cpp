// SPDX-License-Identifier: MIT
#include "controls/ProgramDrag.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

// Watches the mouse events of a source widget and turns an armed press followed by enough movement
// into a QDrag. Arm() or m_armOnPress arms it; a release, or the start of the drag, disarms it.
// The payload is asked for only when the drag begins, so it tells the state at that moment. Read()
// is the receiving end and splits what eventFilter joined.
ProgramDrag::ProgramDrag(QWidget *source, const QString &tag, std::function<QString()> payload)
    : QObject(source)
    , m_source(source)
    , m_tag(tag)
    , m_payload(std::move(payload))
{
    // Item views get their mouse events on the viewport.
    QWidget *target = source;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(source))
        target = area->viewport();
    target->installEventFilter(this);
}

void ProgramDrag::Arm()
{
    m_armed = true;
    m_pressPos = m_source->mapFromGlobal(QCursor::pos());
}

bool ProgramDrag::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_pressPos = press->position().toPoint();
        if (m_armOnPress && press->button() == Qt::LeftButton && m_armOnPress(m_pressPos))
            m_armed = true;
        break;
    }
    case QEvent::MouseButtonRelease:
        m_armed = false;
        break;
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (!m_armed || move->buttons() == Qt::NoButton)
            break;
        if ((move->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        // Disarmed before exec(), which returns only when the drag is over, so that one press
        // starts at most one drag.
        m_armed = false;
        // The drag takes ownership of the data, so the maker must give a new object each time.
        QMimeData *outside = m_outside ? m_outside() : nullptr;
        QMimeData *data = outside ? outside : new QMimeData;
        data->setData(QString::fromLatin1(MimeType), (m_tag + QLatin1Char('\n') + m_payload()).toUtf8());
        auto *drag = new QDrag(m_source);
        drag->setMimeData(data);
        // Other programs are offered a copy only: files never move away.
        drag->exec(outside ? Qt::CopyAction : Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        return true;
    }
    default:
        break;
    }
    // Presses, releases and short moves go on to the widget, which still selects and opens as
    // usual.
    return false;
}

bool ProgramDrag::Read(const QMimeData *data, QString *tag, QString *text)
{
    if (!data || !data->hasFormat(QString::fromLatin1(MimeType)))
        return false;
    const QString content = QString::fromUtf8(data->data(QString::fromLatin1(MimeType)));
    // Splits at the first newline, so the text may hold more of them but the tag none. Without a
    // newline both outputs stay untouched.
    const qsizetype newline = content.indexOf(QLatin1Char('\n'));
    if (newline < 0)
        return false;
    *tag = content.left(newline);
    *text = content.mid(newline + 1);
    return true;
}
