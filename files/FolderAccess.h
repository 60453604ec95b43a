// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Checks and listings of folders shared by the drive, folder and file lists.

// True for text that cannot name a path: empty, or with an embedded NUL.
bool IsMalformedPath(const QString &path);

// The absolute, clean path in native separators (relative paths are taken
// from the process's current folder). Throws 75 for a malformed path.
QString CleanNativePath(const QString &path);

// Throws unless the folder exists and can be listed: missing, or not a folder,
// 76; no permission 70; otherwise the code the system failure maps to.
void RequireListableFolder(const QString &path);

// Names sorted without regard to case; names equal but for case keep a fixed
// order by their exact text.
void SortIgnoringCase(QStringList &names);
