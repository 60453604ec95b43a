// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One read of a folder: the names of its files and of its subfolders, in the
// order the file system gives them. A link counts as what it points to; a
// broken link, a device, a pipe or a socket is in neither list. Hidden
// entries are included, "." and ".." are not.
struct FolderListing
{
    QString folder; // as given to ReadFolder
    QStringList files;
    QStringList folders;
    // The files are already in natural order (a read made ahead sorts them
    // while nothing waits for it).
    bool filesSorted = false;
    // The files a pattern takes, in the order of `files`, worked out with the
    // read: a read made ahead knows the pattern of the file list it is for.
    struct Match
    {
        QString pattern; // as FilePattern::Text gives it
        QStringList files;
    };
    std::optional<Match> matched = std::nullopt;
};

// Reads the folder once. Throws like RequireListableFolder: 76 when it is
// missing or not a folder, 70 without permission, otherwise the code the
// system failure maps to.
FolderListing ReadFolder(const QString &folder);

// Starts reading `folder` on a worker thread, its files sorted and the ones
// `pattern` takes picked out, so that the start-up's first read of it finds
// the listing ready while the windows were being built. Only the next
// ReadFolder of exactly that folder takes it.
void ReadFolderAhead(const QString &folder, const QString &pattern);
// Forgets a read made ahead that nobody took: a later read reads afresh, so
// that no listing older than the action that asks for it is shown.
void DropFolderReadAhead();

// How many reads of the folder (as given to ReadFolder) have been made in this
// process. Tests count the reads a start-up or a user action makes; the
// program never asks.
int FolderReadCount(const QString &folder);
