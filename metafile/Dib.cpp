// SPDX-License-Identifier: MIT
#include "metafile/Dib.h"

#include "metafile/Limits.h"
#include "metafile/RecordReader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace metafile::dib {

namespace {

// Turns device-independent bitmaps, and the older 16-bit bitmap records, into premultiplied ARGB
// images. decode reads and checks the header first, then hands embedded PNG or JPEG data to Qt, or
// builds a colour table and unpacks rows or run-length codes into a cleared image. The Header that
// readHeader fills carries the size, masks and table position between these steps, and the later
// steps rely on its range checks. decodePacked finds where the bits start and then goes through
// decode, while decodeBitmap16 parses its own header. Bad headers give no image, but data that
// stops early can still give a partial one.
enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6
};

// The fields are 64 bits wide so that negating a height and multiplying sides or strides cannot
// overflow. Height is stored positive, with the sign of the file's value kept in topDown.
struct Header
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
    // Where the colour table starts, how many entries it has and their size.
    qsizetype tableOffset = 0;
    std::int64_t tableEntries = 0;
    int tableEntrySize = 4;
    // Where the bits start in a packed DIB.
    qsizetype packedBitsOffset = 0;
};

// Returns false so that a check can report and leave in one statement; a null `why` drops the
// message.
bool fail(QString *why, const char *text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

bool readHeader(QByteArrayView info, ColorUse use, Header &h, QString *why)
{
    RecordReader r(info);
    const std::uint32_t size = r.u32();
    if (!r.ok())
        return fail(why, "bitmap header missing");
    std::uint32_t clrUsed = 0;
    // The 12-byte header has 16-bit sides, three-byte table entries and no compression or colour
    // count, so those two keep their defaults of BiRgb and 0.
    if (size == 12) {
        h.width = r.u16();
        h.height = r.u16();
        r.u16();
        h.bitCount = r.u16();
        h.tableEntrySize = 3;
    } else if (size >= 40 && size <= 1024) {
        h.width = r.i32();
        const std::int64_t height = r.i32();
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        r.u16();
        h.bitCount = r.u16();
        h.compression = r.u32();
        r.skip(12);
        clrUsed = r.u32();
        r.u32();
        // Headers of 52 bytes or more hold the red, green and blue masks themselves, and from 56
        // bytes an alpha mask too.
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i)
                h.masks[i] = r.u32();
            h.hasMasks = true;
        }
    } else {
        return fail(why, "unknown bitmap header");
    }
    if (!r.ok())
        return fail(why, "bitmap header truncated");
    qsizetype offset = size;
    // After a 40-byte header the masks stand outside it, ahead of the colour table. The offset
    // must move past their 12 or 16 bytes, or the table and the packed bits would be read from the
    // wrong place.
    if (size == 40 && (h.compression == BiBitfields || h.compression == BiAlphaBitfields)) {
        const int count = h.compression == BiAlphaBitfields ? 4 : 3;
        for (int i = 0; i < count; ++i)
            h.masks[i] = r.u32At(offset + 4 * i);
        if (info.size() < offset + 4 * count)
            return fail(why, "bitmap masks truncated");
        offset += 4 * count;
        h.hasMasks = true;
    }
    // The sides are later cast to int for QImage, and the pixel count bounds the memory a small
    // record can ask for.
    if (h.width <= 0 || h.height <= 0 || h.width > limits::kMaxBitmapSide || h.height > limits::kMaxBitmapSide ||
        h.width * h.height > limits::kMaxBitmapPixels)
        return fail(why, "bitmap size out of range");
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    // A depth of 0 leaves the depth to the embedded file, so it is accepted only for JPEG and PNG.
    case 0:
        if (h.compression == BiJpeg || h.compression == BiPng)
            break;
        return fail(why, "bitmap depth unsupported");
    default:
        return fail(why, "bitmap depth unsupported");
    }
    if (use == ColorUse::PaletteIndices)
        h.tableEntrySize = 2;
    h.tableOffset = offset;
    // Zero colours used means a full table, 256 entries at 8 bits. A larger count is capped at
    // what the depth can index.
    if (h.bitCount <= 8 && h.bitCount > 0)
        h.tableEntries = clrUsed == 0 ? (1LL << h.bitCount) : std::min<std::int64_t>(clrUsed, 1LL << h.bitCount);
    else
        h.tableEntries = std::min<std::int64_t>(clrUsed, 256);
    // A packed DIB stores as many entries as clrUsed says, up to 256.
    const std::int64_t stored = clrUsed == 0 ? h.tableEntries : std::min<std::int64_t>(clrUsed, 256);
    // With a 40-byte header, 4 bits per pixel and 20 colours used, the bits start at 40 + 20 * 4 =
    // 120, although only 16 entries serve as colours.
    h.packedBitsOffset = offset + static_cast<qsizetype>(stored * h.tableEntrySize);
    return true;
}

QVector<QRgb> colorTable(QByteArrayView info, const Header &h, ColorUse use, const GdiPalette &palette)
{
    // One slot for every index the depth can express, so the row and run decoders can look up a
    // pixel without a range check. Entries missing from a short table stay black.
    QVector<QRgb> colors(h.bitCount <= 8 ? (1 << h.bitCount) : 0, qRgb(0, 0, 0));
    const RecordReader r(info);
    for (std::int64_t i = 0; i < std::min<std::int64_t>(h.tableEntries, colors.size()); ++i) {
        const qsizetype at = h.tableOffset + static_cast<qsizetype>(i * h.tableEntrySize);
        if (at + h.tableEntrySize > info.size())
            break;
        if (use == ColorUse::PaletteIndices) {
            const auto index = r.u16At(at);
            colors[i] = index < palette.entries.size() ? palette.entries[index] : qRgb(0, 0, 0);
        } else {
            // A three-byte entry is read as four bytes from one byte earlier, and the extra low
            // byte is shifted out. Reading from `at` would run past the end when the entry is the
            // last thing in the data.
            const std::uint32_t bgr = h.tableEntrySize == 3 ? (r.u32At(at - 1) >> 8) : r.u32At(at);
            colors[i] = qRgb((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
        }
    }
    return colors;
}

// One channel of a bitfields pixel scaled to 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask)
{
    // A zero mask has no lowest set bit to shift by and would make the division below one by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    // Rounds to nearest: mask 0x7C00 gives max 31, so value 16 becomes (4080 + 15) / 31 = 132. The
    // product is 64-bit because a wide mask would overflow 32 bits.
    return static_cast<int>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
}

QRgb *rowOf(QImage &image, const Header &h, std::int64_t fileRow)
{
    // Rows are stored bottom-up unless topDown is set: in an image 10 high, file row 0 is image
    // row 9. `fileRow` must be below the height.
    const std::int64_t y = h.topDown ? fileRow : h.height - 1 - fileRow;
    return reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(y)));
}

void decodeRows(QImage &image, const Header &h, QByteArrayView bits, const QVector<QRgb> &colors, bool keepAlpha)
{
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    const std::int64_t stride = ((h.width * h.bitCount + 31) / 32) * 4;
    // If the bits are short, only whole rows are decoded and the rest keep the transparent fill
    // from decode.
    const std::int64_t rows = std::min<std::int64_t>(h.height, bits.size() / stride);
    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    const bool fields = h.compression == BiBitfields || h.compression == BiAlphaBitfields || h.hasMasks;
    // Without usable masks, 16-bit pixels are read as 5-5-5 and 32-bit ones as 8-8-8. Alpha is
    // then taken only from 32-bit pixels, and only when the caller wants it.
    if (!fields || (masks[0] | masks[1] | masks[2]) == 0) {
        if (h.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
        masks[3] = h.bitCount == 32 && keepAlpha ? 0xFF000000 : 0;
    } else if (!keepAlpha) {
        masks[3] = 0;
    }
    const auto *data = reinterpret_cast<const std::uint8_t *>(bits.data());
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::uint8_t *src = data + row * stride;
        QRgb *dst = rowOf(image, h, row);
        for (std::int64_t x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. Four-bit
                // pixels likewise start with the high half of the byte.
                dst[x] = colors[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                dst[x] = colors[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                dst[x] = colors[src[x]];
                break;
            case 24:
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const std::uint32_t pixel =
                    h.bitCount == 16 ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                                     : static_cast<std::uint32_t>(src[4 * x]) | (src[4 * x + 1] << 8) |
                                           (src[4 * x + 2] << 16) | (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                // Without an alpha mask the pixel is opaque, and the limit of 255 below leaves its
                // colours unchanged.
                const int alpha = masks[3] ? channel(pixel, masks[3]) : 255;
                // Kept alpha is already premultiplied (AlphaBlend's
                // convention); keep the colours within it.
                dst[x] = qRgba(std::min(channel(pixel, masks[0]), alpha), std::min(channel(pixel, masks[1]), alpha),
                               std::min(channel(pixel, masks[2]), alpha), alpha);
            }
            }
        }
    }
}

// RLE4 and RLE8: every command consumes input, so the loop ends with it.
void decodeRle(QImage &image, const Header &h, QByteArrayView bits, const QVector<QRgb> &colors)
{
    const bool four = h.compression == BiRle4;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bits.data());
    const qsizetype size = bits.size();
    qsizetype i = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Pixels outside the image are dropped but x still advances, so an overlong run does not wrap
    // into the next row.
    auto put = [&](int index) {
        if (x < h.width && y < h.height)
            rowOf(image, h, y)[x] = colors[index & (four ? 0xF : 0xFF)];
        ++x;
    };
    while (i + 1 < size && y < h.height) {
        const int count = data[i];
        const int value = data[i + 1];
        i += 2;
        if (count > 0) {
            // Loops only over the part of the run that fits. At x = 7 in a row of 10, a count of 5
            // writes 3 pixels, and x still ends at 12.
            const std::int64_t run = std::clamp<std::int64_t>(h.width - x, 0, count);
            for (std::int64_t k = 0; k < run; ++k)
                put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
            x += count - run;
            continue;
        }
        // A zero count makes the second byte a command: 0 ends the row, 1 ends the bitmap, 2 moves
        // the position by the next two bytes. Pixels passed over stay transparent.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 1 >= size)
                break;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            // Any other value is a number of literal pixels, padded to an even number of bytes. In
            // RLE4, 5 pixels take 3 bytes and the input moves on by 4.
            const qsizetype bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > size)
                break;
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
            i += (bytes + 1) & ~qsizetype(1);
        }
    }
}

// A PNG or JPEG file held as the bits. The format is the one the header's
// compression names, and the reader does not guess it from the content, so
// no other installed image reader can be reached from a metafile.
std::optional<Decoded> decodeEmbedded(QByteArrayView bits, std::uint32_t compression, QString *why)
{
    // The buffer works on this array through a pointer, so the array must outlive both the buffer
    // and the reader.
    QByteArray copy = bits.toByteArray();
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, compression == BiPng ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    // The size is checked before read() decodes any pixels. The result takes its size from the
    // embedded file, not from the bitmap header.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > limits::kMaxBitmapSide || size.height() > limits::kMaxBitmapSide ||
        static_cast<std::int64_t>(size.width()) * size.height() > limits::kMaxBitmapPixels) {
        fail(why, "embedded image size out of range");
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        fail(why, "embedded image unreadable");
        return std::nullopt;
    }
    return Decoded{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), false, true};
}

} // namespace

std::optional<Decoded> decode(QByteArrayView info, QByteArrayView bits, ColorUse use, const GdiPalette &palette,
                              bool keepAlpha, QString *why)
{
    Header h;
    if (!readHeader(info, use, h, why))
        return std::nullopt;
    if (h.compression == BiJpeg || h.compression == BiPng)
        return decodeEmbedded(bits, h.compression, why);
    // The depth has to match the run-length kind, because decodeRle masks its indices to 16 or 256
    // colours and the table is sized by depth.
    const bool rle = (h.compression == BiRle8 && h.bitCount == 8) || (h.compression == BiRle4 && h.bitCount == 4);
    const bool fields =
        (h.compression == BiBitfields || h.compression == BiAlphaBitfields) && (h.bitCount == 16 || h.bitCount == 32);
    if (h.compression != BiRgb && !rle && !fields) {
        fail(why, "bitmap compression unsupported");
        return std::nullopt;
    }
    const std::int64_t stride = ((h.width * h.bitCount + 31) / 32) * 4;
    // Uncompressed bits must hold at least one full row; run-length data has no fixed size to
    // check against.
    if (!rle && bits.size() < stride) {
        fail(why, "bitmap bits missing");
        return std::nullopt;
    }
    if (rle && h.topDown) {
        fail(why, "top-down compressed bitmap");
        return std::nullopt;
    }
    QImage image(static_cast<int>(h.width), static_cast<int>(h.height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        fail(why, "out of memory for bitmap");
        return std::nullopt;
    }
    // A new QImage has undefined contents, and both decoders may leave pixels unwritten.
    image.fill(Qt::transparent);
    const QVector<QRgb> colors = colorTable(info, h, use, palette);
    if (rle)
        decodeRle(image, h, bits, colors);
    else
        decodeRows(image, h, bits, colors, keepAlpha);
    return Decoded{image, h.bitCount == 1, h.topDown};
}

std::optional<Decoded> decodePacked(QByteArrayView packed, ColorUse use, const GdiPalette &palette)
{
    Header h;
    // sliced() requires an offset within the data. The whole block is passed on as `info` because
    // the masks and colour table lie between the header and the bits.
    if (!readHeader(packed, use, h, nullptr) || h.packedBitsOffset > packed.size())
        return std::nullopt;
    return decode(packed, packed.sliced(h.packedBitsOffset), use, palette);
}

std::optional<Decoded> decodeBitmap16(QByteArrayView bitmap, qsizetype bitsOffset)
{
    RecordReader r(bitmap);
    r.i16();
    const int width = r.i16();
    const int height = r.i16();
    const int widthBytes = r.i16();
    r.u8();
    const int bitsPixel = r.u8();
    if (!r.ok() || width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > limits::kMaxBitmapPixels)
        return std::nullopt;
    // widthBytes is the file's own row stride and must cover the width, or the loops below would
    // read past a row: 10 one-bit pixels need 2 bytes.
    if ((bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32) ||
        widthBytes < (static_cast<std::int64_t>(width) * bitsPixel + 7) / 8)
        return std::nullopt;
    r.seek(bitsOffset);
    const QByteArrayView bits = r.bytes(static_cast<qsizetype>(widthBytes) * height);
    if (!r.ok())
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bits.data());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *src = data + static_cast<qsizetype>(y) * widthBytes;
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // There is no colour table here, so a set bit is white and a clear one black. At 32
            // bits the fourth byte is ignored and the pixel is opaque.
            if (bitsPixel == 1)
                dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            else {
                const int n = bitsPixel / 8;
                dst[x] = qRgb(src[n * x + 2], src[n * x + 1], src[n * x]);
            }
        }
    }
    return Decoded{image, bitsPixel == 1, true};
}

} // namespace metafile::dib
