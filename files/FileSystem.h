// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// File system steps the program uses directly, failing with KivoError.
namespace FileSystem {

// Length of a file in bytes: 53 when the file is missing, 76 when its folder is.
qint64 FileLen(const QString &path);

// The process's current folder.
QString CurDir();

// Joins a folder and a name with one separator.
QString Join(const QString &folder, const QString &name);

} // namespace FileSystem
