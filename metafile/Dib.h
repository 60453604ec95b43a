// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/GdiPalette.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <optional>

// Device-independent bitmaps as metafiles carry them, decoded with every read
// bounds-checked and the size capped by limits::kMaxBitmapPixels.
namespace metafile::dib {

// DIB_RGB_COLORS or DIB_PAL_COLORS: whether the colour table holds colours or
// indices into the selected palette.
enum class ColorUse { Rgb = 0, PaletteIndices = 1 };

struct Decoded
{
    QImage image;
    // True when the bitmap has one bit per pixel (pattern brushes then use
    // the text and background colours).
    bool monochrome = false;
    // Rows were stored top row first (a negative height); otherwise source
    // rectangles of StretchDIBits count rows from the bottom.
    bool topDown = false;
};

// BITMAPINFO (header and colour table) and the pixel bits, held apart (EMF),
// decoded to premultiplied ARGB. 32-bit pixels keep their alpha byte (taken
// as premultiplied already) when `keepAlpha` is set; otherwise every pixel
// is opaque. Rows missing from truncated bits stay transparent.
std::optional<Decoded> decode(QByteArrayView info, QByteArrayView bits, ColorUse use, const GdiPalette &palette,
                              bool keepAlpha = false, QString *why = nullptr);

// A packed DIB: the BITMAPINFO followed at once by the bits (WMF).
std::optional<Decoded> decodePacked(QByteArrayView packed, ColorUse use, const GdiPalette &palette);

// A WMF device-dependent bitmap (Bitmap16) of 1, 24 or 32 bits per pixel;
// its bits start `bitsOffset` bytes in (pattern brushes keep 18 reserved
// bytes before them).
std::optional<Decoded> decodeBitmap16(QByteArrayView bitmap, qsizetype bitsOffset = 10);

} // namespace metafile::dib
