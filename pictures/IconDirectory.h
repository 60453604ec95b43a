// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The directory at the start of icon (type 1) and cursor (type 2) files.
namespace IconDirectory {

// Enough leading bytes for the directory of any icon file (at most 255
// images are looked at).
constexpr int MaxBytes = 6 + 16 * 255;

// The image Windows' picture loading shows: the first one 32 pixels wide,
// else the first one.
int PreferredImage(const QByteArray &directory);

// The file made readable for Qt's icon reader: marked as an icon (type 1),
// and the entry of `image` given the size its own bitmap header states,
// which is the size Windows uses when the two disagree.
QByteArray Repaired(QByteArray file, int image);

} // namespace IconDirectory
