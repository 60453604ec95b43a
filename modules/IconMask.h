// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Making a converted icon opaque.

// Zeroes the 128-byte transparency mask of a 766-byte 32 × 32 icon (bytes
// 638 to 765), so that every pixel is drawn with its colour bits.
void ClearIconMask(QByteArray &icon);
// The same for the icon file at `path`, written back through a temporary
// file so that a failure leaves the file as it was. Throws KivoError.
void ClearIconMask(const QString &path);
