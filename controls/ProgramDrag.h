// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

// An in-program drag from a list. The list's mouse-down handler arms it; the
// drag itself begins when the mouse moves past the drag distance with the
// button held, so that a plain click still selects and a double click still
// opens. The drag carries the name of the source list (its tag) and the
// text the source offers (a folder path or a file name), which the program's
// drop targets read.
class ProgramDrag : public QObject
{
public:
    static constexpr const char *MimeType = "application/x-kivo-source";

    ProgramDrag(QWidget *source, const QString &tag, std::function<QString()> payload);

    // Arms the drag for the press that is under way.
    void Arm();

    // What the drag also offers to other programs (files), made when the
    // drag begins; null, or a maker that gives null, keeps the drag inside
    // the program. The program's own data is added to it.
    void SetOutsideData(std::function<QMimeData *()> make) { m_outside = std::move(make); }

    // Arms the drag by itself for a press of the left button at a point
    // (in the source's coordinates) where `where` says a drag may begin.
    void SetArmOnPress(std::function<bool(QPoint)> where) { m_armOnPress = std::move(where); }

    // Reads a program drag: the source's tag and its text.
    static bool Read(const QMimeData *data, QString *tag, QString *text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_source;
    QString m_tag;
    std::function<QString()> m_payload;
    std::function<QMimeData *()> m_outside;
    std::function<bool(QPoint)> m_armOnPress;
    bool m_armed = false;
    QPoint m_pressPos;
};
