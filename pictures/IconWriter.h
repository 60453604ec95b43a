// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <array>

// Our writer of 32 × 32 icons in 16 colours: one image, 4 bits per pixel,
// a 40-byte bitmap header with the height 64 (colour rows and mask rows),
// 512 bytes of colour bits and a 128-byte transparency mask, both bottom
// row first: 766 bytes in all.
namespace IconWriter {

constexpr int Side = 32;
constexpr int FileBytes = 766;
constexpr int ImageOffset = 22;
constexpr int ImageBytes = FileBytes - ImageOffset;
constexpr int MaskOffset = 638;
constexpr int MaskBytes = 128;

// The standard 16-colour palette of icons: black, dark red, dark green,
// olive, navy, purple, teal, light grey, grey, red, green, yellow, blue,
// magenta, cyan, white.
const std::array<QRgb, 16> &Palette();

// The palette entry nearest to the colour: the smallest squared distance in
// red, green and blue; of equally near entries the first.
int NearestIndex(QRgb colour);

// The picture drawn in the palette's colours (each pixel its nearest entry).
QImage InPaletteColours(const QImage &image);

// The icon file of a 32 × 32 picture. Pixels of exactly `maskColour` are
// marked transparent in the mask; their colour bits keep their nearest
// palette colour. Throws KivoError 481 for a picture of another size.
QByteArray Encode(const QImage &image, QRgb maskColour);

} // namespace IconWriter
