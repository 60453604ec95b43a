// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <utility>

// Picture files built by the tests themselves: written by Qt where Qt has a
// writer, byte by byte where it has none (GIF, icons, cursors, metafiles).
namespace PictureFixtures {

// Four coloured quarters, so that flips and swaps show: red top left, green
// top right, blue bottom left, white bottom right.
QImage Quarters(const QSize &size);
QColor QuarterColour(const QSize &size, const QPoint &at);

QByteArray Bmp(const QSize &size);
// The same bitmap stored top-down (a negative height in its header).
QByteArray BmpTopDown(const QSize &size);
QByteArray Jpeg(const QSize &size, int quality = 90);
// A GIF89a of the quarters with a four-colour palette.
QByteArray Gif(const QSize &size);

// A GIF89a written by a real LZW encoder: 256-colour tables, codes growing
// to 12 bits, and a clear code whenever the table is full (or, with
// `deferredClear`, none: the table stays full and codes stay 12 bits wide).
struct GifLayout
{
    QSize screen = {};
    // The first image's rectangle on the screen; the whole screen if empty.
    QRect frame = {};
    bool interlaced = false;
    int transparentIndex = -1;
    // The image's colours come in a table of its own, the global table being
    // another palette.
    bool localTable = false;
    // A second image follows, over the whole screen in other colours.
    bool secondFrame = false;
    bool deferredClear = false;
    int backgroundIndex = 0;
};
// 256 colours, each different, with no colour repeated in a channel-swapped
// order, so a wrong table or index shows.
QList<QRgb> GifPalette();
// Palette indices of the frame's size (Format_Indexed8 with GifPalette()):
// horizontal stripes, vertical stripes over a horizontal gradient, a
// vertical gradient and a fine checkerboard in the four quarters, so that wrong row order, interlace
// passes, offsets or colours show.
QImage GifPattern(const QSize &size);
QByteArray EncodedGif(const GifLayout &layout);
// The LZW image data (minimum code size byte, sub-blocks, terminator) of
// `indices` encoded with `minCodeSize`.
QByteArray GifImageData(const QByteArray &indices, int minCodeSize, bool deferredClear = false);

// Image data of codes given with their widths, packed as GIF packs them,
// for streams no encoder writes.
QByteArray GifCodes(int minCodeSize, const QList<std::pair<int, int>> &codesAndWidths);
// A GIF89a of `size` with the four-colour palette around the image data.
QByteArray GifAround(const QSize &size, const QByteArray &imageData);

// An icon (type 1) or cursor (type 2) file holding one 32-bit image of the
// quarters per size, in the order given.
enum class IconType { Icon = 1, Cursor = 2 };
QByteArray Icon(IconType type, const QList<QSize> &sizes);

// How a BMP written byte by byte stores its picture.
enum class BmpCoding { Plain, BitFields, RunLength };
struct BmpForm
{
    int bits = 24;
    BmpCoding coding = BmpCoding::Plain;
    bool topDown = false;
    // 12 (core header, RGBTRIPLE palette), 40, 52, 56, 108 or 124.
    int headerBytes = 40;
    // Bit fields: red, green, blue and alpha masks, each of at most 8
    // contiguous bits; the alpha mask is written where the header has one,
    // for uncompressed 32-bit pixels too.
    std::array<quint32, 4> masks{};
    // Palette entries stated and written; 0 for all the depth allows.
    int paletteCount = 0;
};

// A picture with detail in every direction, so that a wrong row order,
// palette entry, bit field shift or stride shows: coloured quarters, stripes
// three pixels wide and gradients. Paletted depths store DetailIndex into
// DetailPalette, the others DetailColour (with alpha when there is an alpha
// mask). Run-length streams use every command: runs, absolute runs with
// their padding, end of line, a delta within a row, a delta two rows down
// and an end of bitmap before the last rows.
QByteArray BmpIn(const QSize &size, const BmpForm &form);
int DetailIndex(const QSize &size, const QPoint &at, int colours);
QRgb DetailPaletteColour(int index);
QRgb DetailColour(const QSize &size, const QPoint &at);

// A BMP header that states `size` followed by a few pixel bytes.
QByteArray BmpHeaderClaiming(const QSize &size);
// A real JPEG whose frame header is changed to state `size`.
QByteArray JpegClaiming(const QSize &size);
// A GIF whose logical screen and only frame state `size`.
QByteArray GifClaiming(const QSize &size);

// A placeable WMF drawing one filled rectangle over its frame of
// `sizeHimetric` (at 1440 units per inch).
QByteArray PlaceableWmf(const QSize &sizeHimetric);
// An EMF with a frame of `sizeHimetric` filled by one rectangle.
QByteArray Emf(const QSize &sizeHimetric);

// Writes bytes to dir/name and gives the path; fails the test when it cannot.
QString Write(const QString &dir, const QString &name, const QByteArray &bytes);

} // namespace PictureFixtures
