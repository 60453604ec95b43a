// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The kinds of picture file the program reads, told apart by their first bytes
// and never by the file name's extension.
enum class PictureKind { Unknown, Bmp, Ico, Cur, Gif, Jpeg, Wmf, Emf };

// How many leading bytes DetectPictureKind needs to decide.
constexpr int PictureKindHeadBytes = 64;

// The kind of the file whose first bytes are `head`.
PictureKind DetectPictureKind(const QByteArray &head);

// "BMP", "ICO", "CUR", "GIF", "JPEG", "WMF", "EMF"; empty for Unknown.
QString PictureKindName(PictureKind kind);
