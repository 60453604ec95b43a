// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "files/FilePattern.h"
#include "files/FolderListing.h"

#include <QListView>
#include <QStringList>
#include <functional>
#include <utility>

class FileNameModel;

// The file list: the files of one folder (hidden ones too, never folders)
// whose names match the pattern, in natural order (`SortNaturally`), with
// extended multiple selection. Entries are bare file names.
class FileListBox : public Control<QListView>, public EventSource
{
public:
    explicit FileListBox(QWidget *parent = nullptr);
    // Starts on a read of the process's current folder already made (the
    // folder list's), so the start does not read the folder again; a read
    // of another folder is not taken and the list reads its own.
    FileListBox(QWidget *parent, const FolderListing &start);

    // The folder listed: absolute, clean, native separators.
    QString Path() const { return m_path; }
    // Lists a folder (relative paths are taken from the process's current
    // folder); setting the same folder again re-reads it. Throws 75 for a
    // malformed path, 76 for a missing folder or a file, 70 without
    // permission to list it; then nothing changes.
    void SetPath(const QString &path);

    // ";"-separated globs, "*.*" (all files) at the start. A new pattern
    // re-lists the folder.
    QString Pattern() const { return m_pattern.Text(); }
    void SetPattern(const QString &pattern);
    // Sets the pattern and lists a read of the folder listed just made (the
    // folder list's) instead of reading it again; a read of another folder
    // is not taken and the list reads its own.
    void SetPattern(const QString &pattern, const FolderListing &listing);

    // Sets the pattern and re-reads the folder once, whether the pattern
    // changed or not, as SetPattern and Refresh would with one read.
    void SetPatternAndRefresh(const QString &pattern);

    // Lists a read of a folder just made (the folder list's, while it
    // changes folder) as SetPath would, without reading it again.
    void ShowListing(const FolderListing &listing);

    // With programs only, the list keeps just the matching files that the
    // system would run: on Linux those with an execute permission, since
    // programs there have no extension. Changing it re-lists the folder.
    bool ProgramsOnly() const { return m_programsOnly; }
    void SetProgramsOnly(bool on);
    // Sets it and lists a read of the folder listed just made, as SetPattern
    // with a read does.
    void SetProgramsOnly(bool on, const FolderListing &listing);

    // Re-reads the folder; one that cannot be read any longer lists nothing.
    // The selection is cleared.
    void Refresh();

    int ListCount() const;
    // The bare name of entry i; the empty text outside 0 to ListCount() - 1.
    QString List(int index) const;
    // Throws 5 for an index outside 0 to ListCount() - 1.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The entry with the focus, -1 when none; setting it selects that entry
    // alone (-1 clears the focus and the selection).
    int ListIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    void SetListIndex(int index);
    // The name of the entry with the focus, the empty text when none.
    QString FileName() const { return List(ListIndex()); }

    // 1: a drag of the list offers its selected files to other programs;
    // 0: the list is dragged inside the program only.
    int OLEDragMode() const { return m_oleDragMode; }
    void SetOLEDragMode(int mode) { m_oleDragMode = mode == 1 ? 1 : 0; }

    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void()> onDblClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUp();
    QStringList readNames(const QString &folder) const;
    QStringList matchingNames(const FolderListing &listing) const;
    void showListingOf(const FolderListing &listing);
    void showNames(const QStringList &names);
    QModelIndex entry(int index) const;

    FileNameModel *m_names = nullptr;
    QString m_path;
    FilePattern m_pattern;
    bool m_programsOnly = false;
    int m_oleDragMode = 0;
};
