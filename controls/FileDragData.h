// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeData>
#include <QStringList>
#include <functional>

// Files dragged out to other programs: "text/uri-list" with a file:// URL
// of each full path (the desktop's file-list format, which Qt maps to the
// system's own on Windows) and "text/plain" with the paths, one a line.
//
// The lists are made when a drop target first asks for either of them;
// then `onEachFile` runs once for each path, in order (a sound per file
// handed over). Asking again gives the same data and runs nothing. Other
// formats set with setData or setImageData are offered beside the files.
//
//     auto *data = new FileDragData({"/home/me/a.jpg", "/home/me/b.jpg"},
//                                   [&](const QString &) { PlayEffect(...); });
//     drag->setMimeData(data);
class FileDragData : public QMimeData
{
    Q_OBJECT

public:
    explicit FileDragData(QStringList paths, std::function<void(const QString &path)> onEachFile = {});

    // The full paths offered, without asking for the data.
    QStringList Paths() const { return m_paths; }

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    void deliver() const;

    QStringList m_paths;
    std::function<void(const QString &)> m_onEachFile;
    mutable bool m_delivered = false;
};
