// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "files/Drives.h"
#include "files/FolderListing.h"

#include <QHash>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <utility>

// The folder list: the folders from the root down to the current one, each
// indented under the one before with an open-folder icon, then the current
// folder's subfolders (hidden ones too) with a closed-folder icon, sorted
// without regard to case. Setting the path from code runs onChange at once
// when the folder changes; opening an entry (double click, Enter) does the
// same through the event runner.
class DirListBox : public Control<QTreeWidget>, public EventSource
{
public:
    explicit DirListBox(QWidget *parent = nullptr, DriveSource drives = MountedDrives);

    // The current folder: absolute, clean, native separators.
    QString Path() const { return m_path; }
    // Goes to a folder (relative paths are taken from the process's current
    // folder). A drive root of another drive than the current one stands for
    // the folder last shown on that drive in this run, or the root when there
    // is none or it is gone. Throws 75 for a malformed path, 76 for a missing
    // folder or a file, 68 or 71 when it is missing because its drive is gone
    // or not ready, 70 without permission to list it; then nothing changes.
    // Setting the current folder again re-reads it without a change.
    void SetPath(const QString &path);

    // Re-reads the subfolders; a folder that cannot be read any longer shows
    // none. Raises no change.
    void Refresh();

    // Numbering of the entries: 0 to ListCount() - 1 are the subfolders,
    // -1 the current folder, -2 its parent, and so on up to the root.
    // The read of the folder shown, once, while onChange runs for a change of
    // folder: the file list beside lists it instead of reading the folder
    // again. Null outside onChange and after it was taken, so every later
    // refresh reads the folder.
    const FolderListing *TakeChangeListing();
    // The last read of the folder shown (the construction's read until the
    // first change), for the file list made beside it at start.
    const FolderListing &Listing() const { return m_listing; }

    int ListCount() const { return int(m_children.size()); }
    // The full path of an entry; the empty text outside the numbering.
    QString List(int index) const;

    std::function<void()> onChange;
    std::function<void(Qt::MouseButton)> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    FolderListing readChildren(const QString &folder) const;
    void go(FolderListing listing);
    void showListing(FolderListing listing);
    void rebuild();
    void openByUser(QTreeWidgetItem *item);

    DriveSource m_drives;
    QString m_path;
    QStringList m_ancestors; // from the root to the current folder
    QStringList m_children;
    FolderListing m_listing;
    bool m_changing = false;
    QHash<QString, QString> m_lastOnDrive;
};
