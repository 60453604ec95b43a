// SPDX-License-Identifier: MIT
#include "pictures/IconWriter.h"

#include "core/KivoError.h"

#include <QtEndian>
#include <limits>

namespace IconWriter {

namespace {
// Builds a one-image, 16-colour icon file in memory, with the palette lookups it needs. Encode
// appends the parts strictly in file order: directory, bitmap header, colour table, colour rows,
// mask rows. Every pixel goes through the same nearest-colour search, so a preview made with
// InPaletteColours shows the colours the file stores.
constexpr int ColourRowBytes = Side / 2;
// Bitmap rows must fill whole groups of four bytes and no padding is appended, so Side has to be a
// multiple of 32.
constexpr int MaskRowBytes = Side / 8;
constexpr int HeaderBytes = 40;

void putU16(QByteArray &out, int value)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    out.append(b, 2);
}

void putU32(QByteArray &out, qint64 value)
{
    char b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    out.append(b, 4);
}

void putDirectory(QByteArray &out)
{
    putU16(out, 0); // reserved
    putU16(out, 1); // an icon
    putU16(out, 1); // one image
    out.append(char(Side));
    out.append(char(Side));
    out.append(char(16)); // colours
    out.append(char(0));
    putU16(out, 1); // colour planes
    putU16(out, 4); // bits per pixel
    // Both values must agree with what Encode appends: the bitmap header starts after 6 + 16 = 22
    // bytes, and the image size counts everything from there on.
    putU32(out, ImageBytes);
    putU32(out, ImageOffset);
}

void putBitmapHeader(QByteArray &out)
{
    putU32(out, HeaderBytes);
    putU32(out, Side);
    putU32(out, 2 * Side); // the colour rows and the mask rows
    putU16(out, 1);        // planes
    putU16(out, 4);        // bits per pixel
    putU32(out, 0);        // no compression
    putU32(out, Side * ColourRowBytes + Side * MaskRowBytes);
    putU32(out, 0); // pixels per metre, across and down: not stated
    putU32(out, 0);
    putU32(out, 0); // colours used: all 16
    putU32(out, 0); // all colours important
}

void putColourTable(QByteArray &out)
{
    // Entries go out in palette order because the colour rows store positions in that same array.
    for (QRgb c : Palette()) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
}

void putColourBits(QByteArray &out, const QImage &image)
{
    // A positive height in the header means the bottom row comes first; the mask rows follow the
    // same order.
    for (int y = Side - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The left pixel takes the high four bits: indices 9 and 12 give 0x9C.
        for (int x = 0; x < Side; x += 2)
            out.append(char(NearestIndex(row[x]) << 4 | NearestIndex(row[x + 1])));
    }
}

void putMask(QByteArray &out, const QImage &image, QRgb maskColour)
{
    for (int y = Side - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int byte = 0; byte < MaskRowBytes; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // The test uses the picture's own colour, before any palette matching, so only
                // exact matches are masked. Pixel 10 of a row sets bit 0x20 of byte 1.
                if (qRgb(qRed(row[byte * 8 + bit]), qGreen(row[byte * 8 + bit]), qBlue(row[byte * 8 + bit])) ==
                    maskColour)
                    bits |= 0x80 >> bit;
            }
            out.append(char(bits));
        }
    }
}
} // namespace

const std::array<QRgb, 16> &Palette()
{
    static const std::array<QRgb, 16> palette = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
        qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
        qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
        qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
    };
    return palette;
}

int NearestIndex(QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < int(Palette().size()); ++i) {
        const QRgb p = Palette()[std::size_t(i)];
        const int dr = qRed(colour) - qRed(p);
        const int dg = qGreen(colour) - qGreen(p);
        const int db = qBlue(colour) - qBlue(p);
        const int distance = dr * dr + dg * dg + db * db;
        // On a tie the lower index stays: 0x404040 is equally far from black and from the 0x808080
        // grey, and gives black.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QImage InPaletteColours(const QImage &image)
{
    // The loop below reads each pixel as a QRgb, which needs a 32-bit format.
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = Palette()[std::size_t(NearestIndex(row[x]))];
    }
    return out;
}

QByteArray Encode(const QImage &image, QRgb maskColour)
{
    // The row writers index Side rows and columns without checks of their own, so another size
    // must stop here.
    if (image.size() != QSize(Side, Side))
        throw KivoError(ErrCode::InvalidPicture);
    // Alpha is dropped: the icon's colours are its opaque colours.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    out.reserve(FileBytes);
    putDirectory(out);
    putBitmapHeader(out);
    putColourTable(out);
    putColourBits(out, rgb);
    // qRgb makes the mask colour opaque, as the compared pixels are; a differing alpha would
    // otherwise match nothing.
    putMask(out, rgb, qRgb(qRed(maskColour), qGreen(maskColour), qBlue(maskColour)));
    return out;
}

} // namespace IconWriter
