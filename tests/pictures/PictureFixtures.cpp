// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QTest>
#include <QtEndian>
#include <algorithm>

namespace PictureFixtures {
namespace {

// Writes the low 16 bits, least significant byte first: 0x0102 becomes 02 01, and a negative value
// keeps its two's complement form, so -2 becomes FE FF.
void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The 64-bit parameter lets negative heights and unsigned values above the range of int pass
// through the same function.
void put32(QByteArray &out, qint64 value)
{
    put16(out, int(value & 0xFFFF));
    put16(out, int((value >> 16) & 0xFFFF));
}

// Overwrites two bytes already in the array, for fields whose value is known only once the rest is
// written; `at + 1` must lie inside it.
void set16(QByteArray &out, int at, int value)
{
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

// A quality of -1 leaves the choice to Qt. A failed save aborts the test program, so callers need
// not check for an empty result.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        qFatal("Qt cannot write %s", format);
    return bytes;
}

// LZW codes written least significant bit first, as GIF packs them.
class BitWriter
{
public:
    // Each code goes in above the bits already waiting: code 4 and then code 1, both 3 bits wide,
    // leave 4 + (1 << 3) = 12 in the current byte. A code may straddle two bytes.
    void put(int code, int width)
    {
        for (int i = 0; i < width; ++i) {
            m_current |= ((code >> i) & 1) << m_used;
            if (++m_used == 8)
                flush();
        }
    }
    // A partly filled last byte goes out with its unused high bits zero.
    QByteArray finish()
    {
        if (m_used > 0)
            flush();
        return m_bytes;
    }

private:
    void flush()
    {
        m_bytes.append(char(m_current));
        m_current = 0;
        m_used = 0;
    }
    QByteArray m_bytes;
    int m_current = 0;
    int m_used = 0;
};

// The order matters: quarterIndex() gives positions in this list, and gifWith() writes it out as
// the colour table.
const QList<QColor> &gifPalette()
{
    static const QList<QColor> palette{Qt::red, Qt::green, Qt::blue, Qt::white};
    return palette;
}

// Gives 0 and 1 for the top left and right, 2 and 3 for the bottom. With an odd side the middle
// line belongs to the right or bottom: a width of 5 gives columns 0 and 1 to the left, 2 to 4 to
// the right.
int quarterIndex(const QSize &size, const QPoint &at)
{
    return (at.y() >= size.height() / 2 ? 2 : 0) + (at.x() >= size.width() / 2 ? 1 : 0);
}

// Image data without compression gain: with a minimum code size of 2 every
// pixel is a 3-bit literal and a clear code follows each pair of them, so
// the code width never grows.
QByteArray gifImageData(const QSize &size)
{
    constexpr int clear = 4;
    constexpr int end = 5;
    BitWriter bits;
    // Starting at 2 puts a clear code before the first pixel as well.
    int sinceClear = 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // After a clear the first free code is 6. The second literal makes a decoder add entry
            // 6; a third would add 7, fill the 3-bit range and widen the codes, so the table is
            // cleared before that.
            if (sinceClear == 2) {
                bits.put(clear, 3);
                sinceClear = 0;
            }
            bits.put(quarterIndex(size, QPoint(x, y)), 3);
            ++sinceClear;
        }
    }
    // For a 1 x 1 picture the index is 3, since both halves start at 0; the codes 4, 3, 5 pack
    // into 4 + 24 + 320 = 348, the bytes 5C 01.
    bits.put(end, 3);
    const QByteArray packed = bits.finish();
    QByteArray out;
    out.append(char(2));
    // GIF sub-blocks carry a one-byte length, so 300 packed bytes become blocks of 255 and 45. The
    // zero length written after the loop ends the chain.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

// The same size goes into the screen and the image descriptor, while `imageData` is appended as it
// is, with no check that it holds that many pixels. It must bring its own minimum code size byte
// and closing zero block.
QByteArray gifWith(const QSize &screen, const QByteArray &imageData)
{
    QByteArray out("GIF89a");
    put16(out, screen.width());
    put16(out, screen.height());
    out.append(char(0xF1)); // global palette of 4 entries
    out.append(char(0));
    out.append(char(0));
    for (const QColor &colour : gifPalette()) {
        out.append(char(colour.red()));
        out.append(char(colour.green()));
        out.append(char(colour.blue()));
    }
    out.append(char(0x2C));
    put16(out, 0);
    put16(out, 0);
    put16(out, screen.width());
    put16(out, screen.height());
    out.append(char(0));
    out.append(imageData);
    out.append(char(0x3B));
    return out;
}

// BITMAPINFOHEADER, 32-bit bottom-up colour rows, then the AND mask rows
// (all clear: every pixel opaque).
QByteArray iconBitmap(const QSize &size)
{
    const QImage image = Quarters(size).convertToFormat(QImage::Format_ARGB32);
    // One bit a pixel, rounded up to whole 32-bit words: a width of 33 takes (64 / 32) * 4 = 8
    // bytes.
    const int maskRow = ((size.width() + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, size.width());
    // An icon's bitmap header counts colour rows and mask rows together, hence twice the height.
    put32(out, size.height() * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    // At 16 x 16 this is 1024 bytes of colour plus 16 mask rows of 4 bytes, 1088 in all.
    put32(out, qint64(size.width()) * size.height() * 4 + qint64(maskRow) * size.height());
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // Bottom row first. Written as a little-endian word, each ARGB value lands as blue, green,
    // red, alpha.
    for (int y = size.height() - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            put32(out, qint64(row[x]));
    }
    out.append(QByteArray(maskRow * size.height(), '\0'));
    return out;
}

int bitCount(quint32 mask)
{
    int count = 0;
    for (; mask != 0; mask >>= 1)
        count += int(mask & 1);
    return count;
}

// The position of the mask's lowest set bit; a zero mask gives 0 instead of looping forever.
int lowestBit(quint32 mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An 8-bit channel value in the field of `mask`, cut to a narrower field or
// widened to a wider one.
quint32 field(int value, quint32 mask)
{
    // Only the count of set bits and the lowest one are used, so a mask has to be one unbroken run
    // of bits. An empty mask means the channel is not stored.
    const int bits = bitCount(mask);
    if (bits == 0)
        return 0;
    // With the mask 0x03E0, 255 is cut to 255 >> 3 = 31 and then moved up 5 bits, filling the
    // field. In a 10-bit field 255 becomes 1020, the added low bits staying zero.
    const quint32 scaled = bits <= 8 ? quint32(value) >> (8 - bits) : quint32(value) << (bits - 8);
    return scaled << lowestBit(mask);
}

int compressionOf(const BmpForm &form)
{
    switch (form.coding) {
    case BmpCoding::Plain:
        return 0;
    case BmpCoding::BitFields:
        return 3;
    case BmpCoding::RunLength:
        // The two run-length codings have numbers of their own: 1 for 8 bits a pixel, 2 for 4
        // bits.
        return form.bits == 8 ? 1 : 2;
    }
    return 0;
}

std::array<quint32, 4> masksOf(const BmpForm &form)
{
    if (form.coding == BmpCoding::BitFields)
        return form.masks;
    // Without explicit masks, 16-bit pixels are five bits a channel with the top bit unused.
    if (form.bits == 16)
        return {0x7C00u, 0x03E0u, 0x001Fu, 0};
    // Alpha is kept only where there is a fourth byte for it; at 24 bits its mask is zero, so
    // field() adds nothing.
    return {0x00FF0000u, 0x0000FF00u, 0x000000FFu, form.bits == 32 ? form.masks[3] : 0};
}

// One stored row of the picture's image row `y`, padded to whole words.
QByteArray storedRow(const QSize &size, const BmpForm &form, int y, int colours)
{
    QByteArray row;
    const std::array<quint32, 4> masks = masksOf(form);
    quint8 bits = 0;
    int used = 0;
    for (int x = 0; x < size.width(); ++x) {
        if (form.bits <= 8) {
            const int index = DetailIndex(size, QPoint(x, y), colours);
            // The leftmost pixel ends up in the highest bits: at 4 bits, indices 3 and 10 make
            // 0x3A. The index must stay below 1 << form.bits, or it would spill into its
            // neighbour.
            bits = quint8((bits << form.bits) | index);
            used += form.bits;
            if (used == 8) {
                row.append(char(bits));
                bits = 0;
                used = 0;
            }
            continue;
        }
        const QRgb colour = DetailColour(size, QPoint(x, y));
        // Bit depths above 8 hold the colour itself; the bytes go out low first, so the default
        // masks at 24 bits give blue, green, red.
        const quint32 pixel = field(qRed(colour), masks[0]) | field(qGreen(colour), masks[1]) |
                              field(qBlue(colour), masks[2]) | field(qAlpha(colour), masks[3]);
        for (int byte = 0; byte < form.bits / 8; ++byte)
            row.append(char((pixel >> (8 * byte)) & 0xFF));
    }
    // A last byte that is not full is moved up so its pixels still start at the top bit: ten 1-bit
    // pixels leave two in the second byte, shifted by 6.
    if (used > 0)
        row.append(char(bits << (8 - used)));
    // Each BMP row fills whole 32-bit words: five 24-bit pixels are 15 bytes and get one more.
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

// Run-length coding of rows of palette indices, 8 or 4 bits a pixel.
class RleWriter
{
public:
    explicit RleWriter(bool four)
        : m_four(four)
    {
    }

    // Codes indices [from, to): runs of three or more equal pixels, else
    // absolute runs of at least three, else single pixels.
    void span(const QList<int> &indices, int from, int to)
    {
        int at = from;
        while (at < to) {
            int run = 1;
            // The count is stored in a single byte, hence the limit of 255; a longer run simply
            // continues in the next round.
            while (at + run < to && run < 255 && indices[at + run] == indices[at])
                ++run;
            if (run >= 3) {
                repeat(run, indices[at]);
                at += run;
                continue;
            }
            int end = at;
            // Collects unlike pixels up to the start of the next run of three. No such run begins
            // at `at`, or it would have been coded above, so `end` moves on by at least one and
            // the outer loop cannot stall. For 1 2 3 3 3 it stops at the first 3.
            while (end < to && end - at < 255 &&
                   !(end + 2 < to && indices[end] == indices[end + 1] && indices[end] == indices[end + 2]))
                ++end;
            // In absolute mode the count follows a zero byte, where 0, 1 and 2 already mean end of
            // line, end of bitmap and delta. Shorter stretches are therefore written as runs of
            // one.
            if (end - at >= 3) {
                absolute(indices.mid(at, end - at));
            } else {
                for (int i = at; i < end; ++i)
                    repeat(1, indices[i]);
            }
            at = end;
        }
    }
    void endOfLine() { command(0); }
    void endOfBitmap() { command(1); }
    // Moves the position without writing pixels. Each offset is a single unsigned byte, and the
    // column is kept when `right` is 0.
    void delta(int right, int down)
    {
        command(2);
        m_out.append(char(right));
        m_out.append(char(down));
    }
    QByteArray bytes() const { return m_out; }

private:
    void command(int code)
    {
        // A zero where a run's count would stand marks the next byte as a command.
        m_out.append(char(0));
        m_out.append(char(code));
    }
    void repeat(int count, int index)
    {
        m_out.append(char(count));
        // At 4 bits a run alternates between the two halves of its byte, so a solid run needs the
        // index in both: 10 becomes 0xAA.
        m_out.append(char(m_four ? (index << 4) | index : index));
    }
    void absolute(const QList<int> &indices)
    {
        m_out.append(char(0));
        // The count is in pixels, not bytes, in both depths.
        m_out.append(char(indices.size()));
        QByteArray data;
        // At 4 bits the first pixel of each pair takes the high half: indices 1, 2, 3 become 12
        // 30.
        for (qsizetype i = 0; i < indices.size(); ++i) {
            if (!m_four)
                data.append(char(indices[i]));
            else if (i % 2 == 0)
                data.append(char(indices[i] << 4));
            else
                data[data.size() - 1] = char(data[data.size() - 1] | indices[i]);
        }
        // Absolute data must end on a 16-bit boundary. The padding is not part of the count, so
        // three 8-bit pixels are followed by one zero byte.
        if (data.size() % 2 != 0)
            data.append('\0');
        m_out.append(data);
    }

    bool m_four;
    QByteArray m_out;
};

QByteArray runLengthRows(const QSize &size, const BmpForm &form, int colours)
{
    const int width = size.width();
    const int height = size.height();
    // Turns a row's place in the file into the picture's row, so the special cases below go by
    // file order whichever way up the bitmap is.
    const auto indicesOf = [&](int stored) {
        const int y = form.topDown ? stored : height - 1 - stored;
        QList<int> indices;
        for (int x = 0; x < width; ++x)
            indices.append(DetailIndex(size, QPoint(x, y), colours));
        return indices;
    };
    RleWriter writer(form.bits == 4);
    for (int stored = 0; stored < height; ++stored) {
        const QList<int> indices = indicesOf(stored);
        // The gap starts at a third of the width, so the picture has to be at least 5 pixels wide
        // for it to end inside the row.
        if (stored == height / 4) {
            // Four pixels skipped inside the row.
            writer.span(indices, 0, width / 3);
            writer.delta(4, 0);
            writer.span(indices, width / 3 + 4, width);
        } else if (stored == height / 2) {
            // The rest of this row, the next row and half the one after skipped.
            writer.span(indices, 0, width / 2);
            // A delta of two rows keeps the column, so coding resumes at half the width in row
            // stored + 2. The index moves along with it: with 16 rows, row 8 is left halfway and
            // row 10 is finished from there.
            writer.delta(0, 2);
            stored += 2;
            writer.span(indicesOf(stored), width / 2, width);
        } else if (stored == height - 3) {
            // Ends the bitmap halfway through the third row from the last, leaving the last two
            // out altogether. The jump above must land before this row, which takes a height of 11
            // or more; with 16 rows it is row 13.
            writer.span(indices, 0, width / 2);
            writer.endOfBitmap();
            break;
        } else {
            writer.span(indices, 0, width);
        }
        writer.endOfLine();
    }
    return writer.bytes();
}

// The stored size counts the 8 bytes of type and size too. EMF records are aligned to 4 bytes, so
// the payload's length must be a multiple of 4.
QByteArray emfRecord(int type, const QByteArray &payload)
{
    QByteArray out;
    put32(out, type);
    put32(out, 8 + payload.size());
    out.append(payload);
    return out;
}

} // namespace

QImage Quarters(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QuarterColour(size, QPoint(x, y)));
    }
    return image;
}

QColor QuarterColour(const QSize &size, const QPoint &at)
{
    return gifPalette().at(quarterIndex(size, at));
}

QByteArray Bmp(const QSize &size)
{
    return encoded(Quarters(size), "BMP");
}

// Rebuilds Qt's bottom-up file instead of encoding anew: the headers are copied, the height is
// negated, which marks a top-down bitmap, and the rows are appended in reverse.
QByteArray BmpTopDown(const QSize &size)
{
    const QByteArray bottomUp = Bmp(size);
    // The file header holds the start of the pixels at byte 10; the height stands at byte 22,
    // after the 14-byte file header, the header size and the width.
    const int offset = qFromLittleEndian<qint32>(bottomUp.constData() + 10);
    const int height = qFromLittleEndian<qint32>(bottomUp.constData() + 22);
    // Dividing the pixel data by the height gives the row length with its padding, whatever the
    // depth Qt chose.
    const int rowBytes = int(bottomUp.size() - offset) / height;
    QByteArray out = bottomUp.left(offset);
    qToLittleEndian<qint32>(-height, out.data() + 22);
    for (int row = height - 1; row >= 0; --row)
        out.append(bottomUp.mid(offset + qsizetype(row) * rowBytes, rowBytes));
    return out;
}

QByteArray Jpeg(const QSize &size, int quality)
{
    return encoded(Quarters(size), "JPEG", quality);
}

QByteArray Gif(const QSize &size)
{
    return gifWith(size, gifImageData(size));
}

QList<QRgb> GifPalette()
{
    QList<QRgb> palette;
    // Red equals the index, so no two entries are alike and a decoded colour tells which index was
    // read. Entry 3 is (3, 122, 238).
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, (i * 37 + 11) & 0xFF, 255 - ((i * 91) & 0xFF)));
    return palette;
}

QImage GifPattern(const QSize &size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable(GifPalette());
    // At least 1, since both are divisors below and a side of one pixel would give 0.
    const int halfWidth = std::max(1, size.width() / 2);
    const int halfHeight = std::max(1, size.height() / 2);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= halfWidth;
            const bool bottom = y >= halfHeight;
            // Each quarter loads the coder differently: flat bands three rows high, a ramp broken
            // by stripes, a slow vertical ramp, and a fine checker. With an odd width the last
            // column of the ramp reaches 128 + 127 = 255, which still fits a byte.
            int index = 0;
            if (!right && !bottom)
                index = (y / 3) % 2 ? 17 : 201;
            else if (right && !bottom)
                index = ((x / 3) % 2 ? 0 : 128) + (x - halfWidth) * 127 / halfWidth;
            else if (!right)
                index = (y - halfHeight) * 255 / halfHeight;
            else
                index = ((x + y) % 2) ? 64 + (y % 64) : 128 + (x % 64);
            row[x] = uchar(std::clamp(index, 0, 255));
        }
    }
    return image;
}

QByteArray GifImageData(const QByteArray &indices, int minCodeSize, bool deferredClear)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    constexpr int tableSize = 4096;
    BitWriter bits;
    // Maps a known string plus one more pixel to its code. Single pixels are not in it, since
    // their value is their code.
    QHash<int, int> strings;
    int width = minCodeSize + 1;
    int next = clear + 2;
    // The stream opens with a clear code; codes `clear` and `end` are reserved, so new strings
    // start at clear + 2, or 258 for 8-bit pixels.
    bits.put(clear, width);
    int prefix = -1;
    for (const char pixel : indices) {
        // The mask keeps a pixel below the clear code, so it cannot be taken for a control code.
        const int value = uchar(pixel) & (clear - 1);
        if (prefix < 0) {
            prefix = value;
            continue;
        }
        const int key = (prefix << 8) | value;
        // While the string is known it only grows and nothing is written. For pixels 5 5 5 at code
        // size 8, the second 5 writes code 5 and makes entry 258; the third finds it, so 258 is
        // written at the end, a code the decoder has yet to complete.
        if (const auto found = strings.constFind(key); found != strings.constEnd()) {
            prefix = found.value();
            continue;
        }
        bits.put(prefix, width);
        // Codes end at 4095. With a deferred clear nothing more is added once the table is full:
        // the old strings stay in use and codes stay 12 bits wide.
        if (next < tableSize) {
            strings.insert(key, next++);
            // The decoder makes each entry one code later, so the width
            // grows once it has made the entry that fills the width.
            if (next - 1 >= (1 << width) && width < 12)
                ++width;
        } else if (!deferredClear) {
            // The clear code still has the old width; the decoder goes back to the short one only
            // after reading it.
            bits.put(clear, width);
            strings.clear();
            width = minCodeSize + 1;
            next = clear + 2;
        }
        prefix = value;
    }
    // The prefix is negative here only if there were no pixels; otherwise it holds the last
    // string, not yet written.
    if (prefix >= 0)
        bits.put(prefix, width);
    bits.put(end, width);
    const QByteArray packed = bits.finish();
    QByteArray out;
    out.append(char(minCodeSize));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

QByteArray EncodedGif(const GifLayout &layout)
{
    const QRect frame = layout.frame.isEmpty() ? QRect(QPoint(0, 0), layout.screen) : layout.frame;
    const QImage pattern = GifPattern(frame.size());
    const QList<QRgb> palette = GifPalette();
    const auto putTable = [](QByteArray &out, const QList<QRgb> &colours) {
        for (const QRgb colour : colours) {
            out.append(char(qRed(colour)));
            out.append(char(qGreen(colour)));
            out.append(char(qBlue(colour)));
        }
    };
    // When a local table is asked for, the global one gets the colours reversed, so a reader that
    // ignores the local table shows wrong colours.
    QList<QRgb> other = palette;
    std::reverse(other.begin(), other.end());

    QByteArray out("GIF89a");
    put16(out, layout.screen.width());
    put16(out, layout.screen.height());
    out.append(char(0xF7)); // a global table of 256 entries
    out.append(char(layout.backgroundIndex));
    out.append(char(0));
    putTable(out, layout.localTable ? other : palette);
    // Blocks the reader must skip: a comment and the looping extension.
    out.append(QByteArray("\x21\xFE\x05hello\x00", 9));
    // The lengths are given because the data contains zero bytes, at which a plain string would be
    // cut short.
    out.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    if (layout.transparentIndex >= 0) {
        // The graphic control extension applies to the image that follows, so it has to come
        // before the image descriptor. Its flag byte 0x01 marks the index after it as transparent.
        out.append(QByteArray("\x21\xF9\x04\x01\x00\x00", 6));
        out.append(char(layout.transparentIndex));
        out.append(char(0));
    }
    out.append(char(0x2C));
    put16(out, frame.x());
    put16(out, frame.y());
    put16(out, frame.width());
    put16(out, frame.height());
    // 0x87 announces a local table of 2 << 7 = 256 entries; 0x40 marks the rows as interlaced.
    out.append(char((layout.localTable ? 0x87 : 0) | (layout.interlaced ? 0x40 : 0)));
    if (layout.localTable)
        putTable(out, palette);
    QByteArray indices;
    const auto putRow = [&](int y) {
        // Image rows may be padded, so just the frame's width is copied from each.
        indices.append(reinterpret_cast<const char *>(pattern.constScanLine(y)), frame.width());
    };
    if (layout.interlaced) {
        // The four passes take each row once: with 10 rows the order is 0 8, 4, 2 6, 1 3 5 7 9.
        for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < frame.height(); y += step)
                putRow(y);
        }
    } else {
        for (int y = 0; y < frame.height(); ++y)
            putRow(y);
    }
    out.append(GifImageData(indices, 8, layout.deferredClear));
    // A flat picture over the whole screen, so a reader that goes on past the first frame gives a
    // plainly different result.
    if (layout.secondFrame) {
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, layout.screen.width());
        put16(out, layout.screen.height());
        out.append(char(0));
        const QByteArray flat(qsizetype(layout.screen.width()) * layout.screen.height(), char(99));
        out.append(GifImageData(flat, 8));
    }
    out.append(char(0x3B));
    return out;
}

// Packs the codes exactly as given, adding no clear or end code and checking no width, so a test
// can build streams a normal encoder would not. Everything goes into one block, so the packed
// codes must fit in 255 bytes.
QByteArray GifCodes(int minCodeSize, const QList<std::pair<int, int>> &codesAndWidths)
{
    BitWriter bits;
    for (const auto &[code, width] : codesAndWidths)
        bits.put(code, width);
    const QByteArray packed = bits.finish();
    QByteArray out;
    out.append(char(minCodeSize));
    out.append(char(packed.size()));
    out.append(packed);
    out.append(char(0));
    return out;
}

QByteArray GifAround(const QSize &size, const QByteArray &imageData)
{
    return gifWith(size, imageData);
}

QByteArray Icon(IconType type, const QList<QSize> &sizes)
{
    QByteArray out;
    put16(out, 0);
    put16(out, int(type));
    put16(out, int(sizes.size()));
    QList<QByteArray> bitmaps;
    // The first bitmap follows the 6-byte header and all the 16-byte directory entries: with two
    // sizes it starts at 38. Each entry needs its bitmap's length, so the bitmaps are made here
    // but appended after the directory.
    qint64 offset = 6 + 16 * sizes.size();
    for (const QSize &size : sizes) {
        bitmaps.append(iconBitmap(size));
        // One byte a side: 256 is stored as 0, which the format reads as 256.
        out.append(char(size.width() & 0xFF));
        out.append(char(size.height() & 0xFF));
        out.append(char(0));
        out.append(char(0));
        // Icons: planes and bit count. Cursors: the hot spot.
        put16(out, type == IconType::Icon ? 1 : size.width() / 2);
        put16(out, type == IconType::Icon ? 32 : size.height() / 2);
        put32(out, bitmaps.last().size());
        put32(out, offset);
        offset += bitmaps.last().size();
    }
    for (const QByteArray &bitmap : bitmaps)
        out.append(bitmap);
    return out;
}

// Mixes the quarter, three-pixel stripes and a coarse ramp, so shifted or flipped pixels show. At
// (10, 0) in a 40 x 40 picture it is 0 + 3 + 90 / 40 = 5; with two colours that wraps to 1.
// `colours` must be above 0, which BmpIn() sees to for palette depths.
int DetailIndex(const QSize &size, const QPoint &at, int colours)
{
    const int stripe = (at.x() / 3) % 2;
    return (quarterIndex(size, at) * 7 + stripe * 3 + at.x() * 9 / size.width() + at.y() * 4 / size.height()) % colours;
}

QRgb DetailPaletteColour(int index)
{
    return qRgb((index * 89 + 30) % 256, (index * 157 + 90) % 256, (index * 43 + 200) % 256);
}

QRgb DetailColour(const QSize &size, const QPoint &at)
{
    const int red = at.x() * 255 / std::max(1, size.width() - 1);
    const int green = at.y() * 255 / std::max(1, size.height() - 1);
    // Both operands are below 256, so the exclusive or stays within a byte.
    const int blue = ((at.x() / 3) % 2 ? 220 : 30) ^ (quarterIndex(size, at) * 40);
    // The divisor is the value of x + 2y in the last pixel, (width - 1) + 2 * (height - 1), so
    // alpha runs from 0 at the top left to 255 at the bottom right.
    const int alpha = (at.x() + 2 * at.y()) * 255 / std::max(1, size.width() + 2 * size.height() - 3);
    return qRgba(red, green, blue, alpha);
}

QByteArray BmpIn(const QSize &size, const BmpForm &form)
{
    const bool core = form.headerBytes == 12;
    // A palette count of 0 means the full palette for the depth. The header still stores that 0,
    // while all the entries are written.
    const int colours = form.bits <= 8 ? (form.paletteCount > 0 ? form.paletteCount : 1 << form.bits) : 0;
    // The 40-byte header has no room for masks, so they follow it; longer headers hold them
    // inside.
    const bool masksAfterHeader = form.coding == BmpCoding::BitFields && form.headerBytes == 40;

    QByteArray header;
    put32(header, form.headerBytes);
    if (core) {
        put16(header, size.width());
        put16(header, form.topDown ? -size.height() : size.height());
        put16(header, 1);
        put16(header, form.bits);
    } else {
        put32(header, size.width());
        put32(header, form.topDown ? -qint64(size.height()) : size.height());
        put16(header, 1);
        put16(header, form.bits);
        put32(header, compressionOf(form));
        put32(header, 0);
        put32(header, 2835);
        put32(header, 2835);
        put32(header, form.paletteCount);
        put32(header, 0);
        const std::array<quint32, 4> masks = form.coding == BmpCoding::BitFields ? form.masks : masksOf(form);
        // The 52-byte header ends after red, green and blue; the longer ones have an alpha mask
        // too.
        const int inHeader = form.headerBytes == 52 ? 3 : 4;
        for (int i = 0; form.headerBytes > 40 && i < inHeader; ++i)
            put32(header, masks[size_t(i)]);
        // Fills the fields not set above with zeros: for a 108-byte header 56 bytes are written by
        // now and 52 are added. It must come before the masks that follow a 40-byte header, which
        // do not count towards the header's size.
        header.append(QByteArray(form.headerBytes - header.size(), '\0'));
        for (int i = 0; masksAfterHeader && i < 3; ++i)
            put32(header, form.masks[size_t(i)]);
    }
    for (int i = 0; i < colours; ++i) {
        const QRgb colour = DetailPaletteColour(i);
        header.append(char(qBlue(colour)));
        header.append(char(qGreen(colour)));
        header.append(char(qRed(colour)));
        // Palette entries take three bytes after the 12-byte header and four after the others.
        if (!core)
            header.append('\0');
    }

    QByteArray pixels;
    if (form.coding == BmpCoding::RunLength) {
        pixels = runLengthRows(size, form, colours);
    } else {
        for (int stored = 0; stored < size.height(); ++stored)
            pixels.append(storedRow(size, form, form.topDown ? stored : size.height() - 1 - stored, colours));
    }
    QByteArray out("BM");
    put32(out, 14 + header.size() + pixels.size());
    put32(out, 0);
    // Here `header` includes any trailing masks and the palette, so the offset points right at the
    // pixels: 14 + 40 + 1024 = 1078 for 256 colours after a 40-byte header.
    put32(out, 14 + header.size());
    return out + header + pixels;
}

// The headers state `size` at 24 bits a pixel, but just 64 bytes of pixels follow, so a large
// picture can be claimed by a file of 118 bytes.
QByteArray BmpHeaderClaiming(const QSize &size)
{
    QByteArray out("BM");
    put32(out, 54 + 64);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, size.width());
    put32(out, size.height());
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, 0);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    out.append(QByteArray(64, char(0x7F)));
    return out;
}

QByteArray JpegClaiming(const QSize &size)
{
    // Only the frame header is changed below; the coded data remains that of a 16 x 16 picture.
    QByteArray bytes = Jpeg(QSize(16, 16));
    // Baseline frame header: FF C0, length, precision, height, width.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        qFatal("Qt wrote a JPEG without a baseline frame header");
    // JPEG numbers are big-endian, the height before the width. From the marker, two bytes of
    // marker, two of length and one of precision put the height at 5 and the width at 7.
    bytes[sof + 5] = char((size.height() >> 8) & 0xFF);
    bytes[sof + 6] = char(size.height() & 0xFF);
    bytes[sof + 7] = char((size.width() >> 8) & 0xFF);
    bytes[sof + 8] = char(size.width() & 0xFF);
    return bytes;
}

QByteArray GifClaiming(const QSize &size)
{
    // The image data covers 16 pixels whatever size the headers state.
    return gifWith(size, gifImageData(QSize(4, 4)));
}

QByteArray PlaceableWmf(const QSize &sizeHimetric)
{
    constexpr int unitsPerInch = 1440;
    // Sizes come in hundredths of a millimetre, 2540 to the inch, so 2540 becomes 1440 units.
    const int right = int(qRound(sizeHimetric.width() * unitsPerInch / 2540.0));
    const int bottom = int(qRound(sizeHimetric.height() * unitsPerInch / 2540.0));
    QByteArray out;
    put32(out, 0x9AC6CDD7);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, right);
    put16(out, bottom);
    put16(out, unitsPerInch);
    put32(out, 0);
    // The checksum is the exclusive or of the ten 16-bit words before it, so all 20 bytes must be
    // in place first.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
    put16(out, checksum);

    QByteArray records;
    const auto record = [&records](int function, const QList<int> &params) {
        // WMF sizes count 16-bit words: two for the size itself, one for the function, then the
        // parameters. The rectangle with its four makes 7.
        put32(records, 3 + params.size());
        put16(records, function);
        for (int p : params)
            put16(records, p);
    };
    // Parameters stand in the reverse of the drawing call's order, so y comes before x and bottom
    // before right.
    record(0x020B, {0, 0});                // SetWindowOrg
    record(0x020C, {bottom, right});       // SetWindowExt
    record(0x041B, {bottom, right, 0, 0}); // Rectangle
    record(0x0000, {});                    // end of file

    QByteArray header;
    put16(header, 1);
    put16(header, 9);
    put16(header, 0x0300);
    // The file size is in words as well and leaves out the placeable header: the records take 5 +
    // 5 + 7 + 3 = 20 and the header 9, so 29.
    put32(header, (18 + records.size()) / 2);
    put16(header, 0);
    // The largest record in words, which is the rectangle; a longer record added above would have
    // to change this.
    put32(header, 7);
    put16(header, 0);
    out.append(header);
    out.append(records);
    return out;
}

QByteArray Emf(const QSize &sizeHimetric)
{
    // Device of 1000 x 1000 pixels over 250 x 250 mm.
    const int right = int(qRound(sizeHimetric.width() / 25.0));
    const int bottom = int(qRound(sizeHimetric.height() / 25.0));
    QByteArray rectangle;
    put32(rectangle, 0);
    put32(rectangle, 0);
    put32(rectangle, right);
    put32(rectangle, bottom);
    const QByteArray body = emfRecord(43, rectangle) + emfRecord(14, QByteArray(12, '\0'));

    QByteArray header;
    // The bounds are in device pixels, the frame after them in hundredths of a millimetre; both
    // describe the same rectangle.
    for (int v : {0, 0, right, bottom})
        put32(header, v);
    for (int v : {0, 0, sizeHimetric.width(), sizeHimetric.height()})
        put32(header, v);
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, 0); // total bytes, set below
    // Counts the header itself, the rectangle and the closing record, so it must change with
    // `body`.
    put32(header, 3);
    put16(header, 0);
    put16(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    for (int v : {1000, 1000, 250, 250})
        put32(header, v);
    QByteArray out = emfRecord(1, header) + body;
    const int total = int(out.size());
    // The total stands at 48: 8 bytes of type and size, 32 of bounds and frame, then the signature
    // and version. It is written as two halves, the low one first.
    set16(out, 48, total & 0xFFFF);
    set16(out, 50, (total >> 16) & 0xFFFF);
    return out;
}

// Replaces a file of the same name; `dir` must exist already. A failed open or a short write
// aborts the test program, so the returned path needs no check.
QString Write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

} // namespace PictureFixtures
