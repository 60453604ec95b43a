// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The attribute bits of a file or folder, as the program's messages show
// them.
namespace FileAttribute {
constexpr int ReadOnly = 1;
constexpr int Hidden = 2;
constexpr int Directory = 16;
} // namespace FileAttribute

// The attributes of the item at the path (a link counts as what it leads
// to): Directory for a folder, ReadOnly when the user cannot write it,
// Hidden when the system hides it (a name beginning with a dot on Linux).
// Throws 75 for a malformed path, 53 for a missing item, 76 when its folder
// is missing too.
int GetAttr(const QString &path);
