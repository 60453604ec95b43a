// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// Makes a widget (an item view through its viewport) a target for files
// dropped from other programs. A drag is taken only when it offers local
// files (file:// URLs in "text/uri-list") and allows a copy, and only the
// copy is taken: text, pictures and URLs of other kinds (http, sftp,
// trash:) show the no-drop cursor. A drop hands the full paths, in the
// order dropped, to `onDrop` once the drop event has returned, so that the
// dragging program is told at once that the drop is done.
class FileDropTarget : public QObject
{
public:
    FileDropTarget(QWidget *target, std::function<void(const QStringList &paths)> onDrop);

    // The local paths a drag offers, in order; empty when it offers none,
    // or any URL that is not a local file.
    static QStringList LocalFiles(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QStringList &)> m_onDrop;
};
