// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// Writers for 256-colour pictures that Qt cannot write itself: the
// benchmarks make their RLE8 bitmaps and GIFs with these.
namespace IndexedWriters {

// A Windows bitmap of `indexed` (Format_Indexed8, at most 256 colours) with
// BI_RLE8 compression: runs of one index as count and index, other stretches
// in absolute mode, bottom row first.
QByteArray Rle8Bmp(const QImage &indexed);

// A GIF89a of `indexed` (Format_Indexed8, at most 256 colours): one image
// with a 256-entry global colour table, LZW-compressed with 12-bit codes.
QByteArray Gif(const QImage &indexed);

} // namespace IndexedWriters
