// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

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

    // Reads a program drag: the source's tag and its text.
    static bool Read(const class QMimeData *data, QString *tag, QString *text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_source;
    QString m_tag;
    std::function<QString()> m_payload;
    bool m_armed = false;
    QPoint m_pressPos;
};
