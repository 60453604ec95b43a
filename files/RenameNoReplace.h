// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Renames a file, or moves it into another folder of the same volume, and
// never replaces a file already under the new name: POSIX rename() would
// silently replace it, and the user's other file would be lost.
//
// Fails with KivoError: a file under the new name 58 (both files stay as
// they were); a missing (or empty) source 53; a missing folder on the new
// path 76; an empty or malformed new path 75;
// anything else (another volume, no permission) the code errorCodeFromErrno
// gives, and the file stays where it was. A change of case only ("a.jpg" to
// "A.jpg") on a file system that ignores case finds the file itself under
// the new name; that is renamed, never reported as 58.
void RenameNoReplace(const QString &oldPath, const QString &newPath);

#ifndef _WIN32
// The ways a rename that may not replace is done on POSIX systems, from the
// best to the last resort: an exclusive rename (renameat2 with
// RENAME_NOREPLACE); a hard link under the new name, then the old name
// removed; a look for the new name, then rename().
enum class RenameMethod { Exclusive, HardLink, CheckFirst };

// RenameNoReplace starting with the given method. A file system that
// refuses a method moves on to the next; RenameNoReplace starts with the
// first.
void RenameNoReplace(const QString &oldPath, const QString &newPath, RenameMethod first);
#endif
