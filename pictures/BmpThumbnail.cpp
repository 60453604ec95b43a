// SPDX-License-Identifier: MIT
#include "pictures/BmpThumbnail.h"

#include "pictures/MappedFile.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace BmpThumbnail {
namespace {

constexpr int FileHeaderBytes = 14;
constexpr int CoreHeaderBytes = 12;
constexpr int InfoHeaderBytes = 40;
constexpr int MaskBytes = 12;
// Qt's reader takes no picture of more pixels than this, and the program
// none wider or higher than MaxSide; the sums below rely on both.
constexpr qint64 MaxPixels = qint64(16384) * 16384;
constexpr qint64 MaxSide = 32768;
// Pages of the mapping are given back in steps of this many bytes. Each
// step unmaps pages, which makes every processor running one of the
// program's threads flush its address cache; larger steps flush less often
// and keep more of the file resident.
constexpr qint64 ReleaseStep = qint64(512) * 1024;
constexpr QRgb OutOfPalette = 0xFF000000u;

quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

qint32 i32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

bool isInfoHeader(quint32 headerBytes)
{
    return headerBytes == 40 || headerBytes == 52 || headerBytes == 56 || headerBytes == 64 || headerBytes == 108 ||
           headerBytes == 124;
}

std::optional<Compression> compressionOf(quint32 value, int bits, quint32 headerBytes)
{
    switch (value) {
    case 0:
        return Compression::None;
    case 1:
        return bits == 8 ? std::optional(Compression::Rle8) : std::nullopt;
    case 2:
        return bits == 4 ? std::optional(Compression::Rle4) : std::nullopt;
    case 3:
        // OS/2 2.x uses 3 for its Huffman coding, not for bit fields.
        if (headerBytes == 64)
            return std::nullopt;
        return bits == 16 || bits == 32 ? std::optional(Compression::BitFields) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The bit field masks, where the header and the compression put them. Qt
// takes the alpha mask only from headers of 108 bytes or more; a 56-byte
// header has one at the same place. Uncompressed 32-bit pixels have alpha
// when such a header's alpha mask is the top byte.
bool readMasks(QByteArrayView head, quint32 headerBytes, Layout &layout, qint64 &afterHeaders)
{
    const bool withAlpha = headerBytes == 56 || headerBytes >= 108;
    const qint64 alphaAt = FileHeaderBytes + InfoHeaderBytes + MaskBytes;
    if (layout.compression != Compression::BitFields) {
        if (layout.bitsPerPixel == 16)
            layout.masks = {0x7C00u, 0x03E0u, 0x001Fu, 0};
        else
            layout.masks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
        if (layout.bitsPerPixel == 32 && withAlpha && head.size() >= alphaAt + 4 && u32(head, alphaAt) == 0xFF000000u) {
            layout.masks[3] = 0xFF000000u;
            layout.hasAlpha = true;
        }
        return true;
    }
    const bool inHeader = headerBytes >= 52 && headerBytes != 64;
    const qint64 at = inHeader ? FileHeaderBytes + InfoHeaderBytes : afterHeaders;
    if (head.size() < at + MaskBytes + (withAlpha ? 4 : 0))
        return false;
    layout.masks = {u32(head, at), u32(head, at + 4), u32(head, at + 8), withAlpha ? u32(head, at + 12) : 0};
    if (!inHeader)
        afterHeaders += MaskBytes;
    // Qt refuses a mask of all bits; it could not scale it.
    if (std::find(layout.masks.begin(), layout.masks.end(), 0xFFFFFFFFu) != layout.masks.end())
        return false;
    layout.hasAlpha = layout.masks[3] != 0;
    return true;
}

// Qt's channel rule: the masked value shifted down to its lowest bit and
// multiplied by 256 / (its largest value + 1), so a 5-bit channel gives
// 0..248 and one wider than 8 bits gives 0.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint32 scale = 0;

    explicit Channel(quint32 m)
        : mask(m)
    {
        while (m != 0 && (m & 1) == 0) {
            ++shift;
            m >>= 1;
        }
        scale = 256 / (m + 1);
    }
    int of(quint32 pixel) const { return int((((pixel & mask) >> shift) * scale) & 0xFF); }
};

// The sums of a run of palette pixels are taken through one table lookup
// and one addition a pixel: each entry holds red, green and blue in lanes of
// PackedLaneBits bits of one 64-bit word. A lane holds the sum of at most
// PackedRun pixels before it is carried into 32-bit sums.
constexpr int PackedLaneBits = 21;
constexpr quint64 PackedLane = (quint64(1) << PackedLaneBits) - 1;
constexpr int PackedRun = int(PackedLane / 255);

quint64 packed(QRgb colour)
{
    return quint64(qRed(colour)) | (quint64(qGreen(colour)) << PackedLaneBits) |
           (quint64(qBlue(colour)) << (2 * PackedLaneBits));
}

// Converts stored rows to what the averager reads: palette depths to one
// index a byte, other depths to QRgb, as Qt's reader gives them.
class RowConverter
{
public:
    RowConverter(const Layout &layout, QByteArrayView bytes)
        : m_bits(layout.bitsPerPixel)
        , m_alpha(layout.hasAlpha)
        , m_red(layout.masks[0])
        , m_green(layout.masks[1])
        , m_blue(layout.masks[2])
        , m_alphaChannel(layout.masks[3])
        , m_plainRgb(layout.bitsPerPixel >= 24 && !layout.hasAlpha && layout.masks[0] == 0x00FF0000u &&
                     layout.masks[1] == 0x0000FF00u && layout.masks[2] == 0x000000FFu)
    {
        m_palette.fill(OutOfPalette);
        for (int i = 0; i < layout.paletteCount; ++i) {
            const qint64 at = layout.paletteAt + qint64(i) * layout.paletteEntryBytes;
            const auto *entry = reinterpret_cast<const uchar *>(bytes.data() + at);
            m_palette[size_t(i)] = qRgb(entry[2], entry[1], entry[0]);
        }
        for (size_t i = 0; i < m_palette.size(); ++i)
            m_packed[i] = packed(m_palette[i]);
    }

    QRgb colour(int index) const { return m_palette[size_t(index)]; }
    const QRgb *palette() const { return m_palette.data(); }
    const quint64 *packedPalette() const { return m_packed.data(); }

    // Whether pixels are palette indices.
    bool indexed() const { return m_bits <= 8; }

    // Whether pixels are plain blue, green and red bytes (24 or 32 bits, no
    // alpha), as most files store them, so that they can be read in place.
    bool storesBgr() const { return m_plainRgb; }

    // What a stored pixel of zero bits gives.
    QRgb zeroPixel() const
    {
        if (m_bits <= 8)
            return m_palette[0];
        return qRgba(0, 0, 0, m_alpha ? m_alphaChannel.of(0) : 0xFF);
    }

    // The indices of a stored row of 1 or 4 bits a pixel, one a byte.
    void unpackIndices(const uchar *stored, uchar *out, int width) const
    {
        if (m_bits == 1) {
            for (int x = 0; x < width; ++x)
                out[x] = (stored[x >> 3] >> (7 - (x & 7))) & 1;
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = (stored[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        }
    }

    // A stored row of 16, 24 or 32 bits a pixel as QRgb.
    void convertDirect(const uchar *stored, QRgb *out, int width) const
    {
        const int step = m_bits / 8;
        for (int x = 0; x < width; ++x, stored += step) {
            quint32 pixel = quint32(stored[0]) | (quint32(stored[1]) << 8);
            if (m_bits > 16)
                pixel |= quint32(stored[2]) << 16;
            if (m_bits > 24)
                pixel |= quint32(stored[3]) << 24;
            out[x] =
                qRgba(m_red.of(pixel), m_green.of(pixel), m_blue.of(pixel), m_alpha ? m_alphaChannel.of(pixel) : 0xFF);
        }
    }

private:
    int m_bits;
    bool m_alpha;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
    Channel m_alphaChannel;
    bool m_plainRgb;
    std::array<QRgb, 256> m_palette{};
    std::array<quint64, 256> m_packed{};
};

// Channel sums of a run of pixels: red, green, blue and alpha.
using Sums = std::array<quint32, 4>;

// Reads a row of blue, green and red bytes, `Step` bytes a pixel, in place.
template <int Step> struct BgrPixels
{
    const uchar *stored;

    Sums sum(int begin, int end) const
    {
        quint32 red = 0;
        quint32 green = 0;
        quint32 blue = 0;
        const uchar *pixel = stored + qsizetype(begin) * Step;
        for (int x = begin; x < end; ++x, pixel += Step) {
            blue += pixel[0];
            green += pixel[1];
            red += pixel[2];
        }
        return {red, green, blue, 0};
    }
    QRgb at(int x) const
    {
        const uchar *pixel = stored + qsizetype(x) * Step;
        return qRgb(pixel[2], pixel[1], pixel[0]);
    }
};

// Reads a row of palette indices, one a byte.
struct IndexedPixels
{
    const uchar *indices;
    const QRgb *palette;
    const quint64 *packedPalette;

    Sums sum(int begin, int end) const
    {
        Sums sums{};
        while (begin < end) {
            const int stop = std::min(end, begin + PackedRun);
            quint64 lanes = 0;
            for (int x = begin; x < stop; ++x)
                lanes += packedPalette[indices[x]];
            sums[0] += quint32(lanes & PackedLane);
            sums[1] += quint32((lanes >> PackedLaneBits) & PackedLane);
            sums[2] += quint32(lanes >> (2 * PackedLaneBits));
            begin = stop;
        }
        return sums;
    }
    QRgb at(int x) const { return palette[indices[x]]; }
};

// Reads a row of QRgb; alpha is summed only where the picture has it.
template <bool Alpha> struct RgbPixels
{
    const QRgb *row;

    Sums sum(int begin, int end) const
    {
        Sums sums{};
        for (int x = begin; x < end; ++x) {
            const QRgb pixel = row[x];
            sums[0] += quint32(qRed(pixel));
            sums[1] += quint32(qGreen(pixel));
            sums[2] += quint32(qBlue(pixel));
            if constexpr (Alpha)
                sums[3] += quint32(qAlpha(pixel));
        }
        return sums;
    }
    QRgb at(int x) const { return row[x]; }
};

// Area averaging: a source pixel covers [x * tw, (x + 1) * tw) and a target
// pixel [j * w, (j + 1) * w) in units of 1 / (w * tw) of the row, so every
// overlap is a whole number and the sums are exact. Rows arrive in the
// order they are stored, top to bottom or bottom to top; at most two target
// rows take sums at a time and a row is written out when it is complete.
class BoxAverager
{
public:
    BoxAverager(const QSize &own, const QSize &target, bool alpha)
        : m_own(own)
        , m_target(target)
        , m_alpha(alpha)
        , m_plainBegin(size_t(target.width()), -1)
        , m_plainEnd(size_t(target.width()), -1)
        , m_rowSums(size_t(target.width()) * 4)
        , m_image(target, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
    {
        // The pixels wholly inside a target column are one run of the row;
        // those across two columns, one at most between two runs, are split.
        const qint64 w = own.width();
        const qint64 tw = target.width();
        for (qint64 x = 0; x < w; ++x) {
            const qint64 column = x * tw / w;
            const quint32 first = quint32(std::min((x + 1) * tw, (column + 1) * w) - x * tw);
            if (first != quint32(tw)) {
                m_straddles.push_back(Straddle{int(x), int(column), first});
                continue;
            }
            if (m_plainBegin[size_t(column)] < 0)
                m_plainBegin[size_t(column)] = int(x);
            m_plainEnd[size_t(column)] = int(x + 1);
        }
        for (size_t column = 0; column < m_plainBegin.size(); ++column) {
            if (m_plainBegin[column] < 0)
                m_plainBegin[column] = m_plainEnd[column] = 0;
        }
        for (Slot &slot : m_slots)
            slot.sums.assign(size_t(target.width()) * 4, 0);
    }

    bool isValid() const { return !m_image.isNull(); }

    // A row of QRgb; premultiplied in place when the picture has alpha.
    void addRow(int y, QRgb *row)
    {
        if (m_alpha) {
            for (int x = 0; x < m_own.width(); ++x)
                row[x] = qPremultiply(row[x]);
            addPixels(y, RgbPixels<true>{row});
        } else {
            addPixels(y, RgbPixels<false>{row});
        }
    }

    // A stored row of blue, green and red bytes, `step` (3 or 4) bytes a
    // pixel, read in place.
    void addBgrRow(int y, const uchar *stored, int step)
    {
        if (step == 3)
            addPixels(y, BgrPixels<3>{stored});
        else
            addPixels(y, BgrPixels<4>{stored});
    }

    // A row of palette indices, one a byte.
    void addIndexedRow(int y, const uchar *indices, const RowConverter &converter)
    {
        addPixels(y, IndexedPixels{indices, converter.palette(), converter.packedPalette()});
    }

    // A row of one colour: each target column takes the colour times the
    // row's whole width.
    void addUniformRow(int y, QRgb colour)
    {
        const QRgb pixel = m_alpha ? qPremultiply(colour) : colour;
        std::fill(m_rowSums.begin(), m_rowSums.end(), 0u);
        for (size_t column = 0; column < size_t(m_target.width()); ++column)
            addPixel(column, pixel, quint32(m_own.width()));
        addRowSums(y);
    }

    QImage finish()
    {
        for (Slot &slot : m_slots)
            flush(slot);
        return std::move(m_image);
    }

private:
    struct Slot
    {
        int row = -1;
        std::vector<quint64> sums;
    };

    // A source pixel across the edge of target columns `column` and
    // `column + 1`, with its weight in the first.
    struct Straddle
    {
        int x;
        int column;
        quint32 first;
    };

    // The runs inside each target column are summed in registers and
    // weighted by the whole tw once; the pixels across two columns are then
    // added with their two weights. The sums of an opaque picture's alpha
    // are not read.
    template <typename Pixels> void addPixels(int y, const Pixels &pixels)
    {
        const quint32 tw = quint32(m_target.width());
        quint32 *rowSums = m_rowSums.data();
        for (size_t column = 0; column < size_t(m_target.width()); ++column) {
            const Sums plain = pixels.sum(m_plainBegin[column], m_plainEnd[column]);
            for (size_t i = 0; i < 4; ++i)
                rowSums[column * 4 + i] = plain[i] * tw;
        }
        for (const Straddle &straddle : m_straddles) {
            const QRgb pixel = pixels.at(straddle.x);
            addPixel(size_t(straddle.column), pixel, straddle.first);
            addPixel(size_t(straddle.column) + 1, pixel, tw - straddle.first);
        }
        addRowSums(y);
    }

    void addPixel(size_t column, QRgb pixel, quint32 weight)
    {
        quint32 *sums = m_rowSums.data() + column * 4;
        sums[0] += quint32(qRed(pixel)) * weight;
        sums[1] += quint32(qGreen(pixel)) * weight;
        sums[2] += quint32(qBlue(pixel)) * weight;
        sums[3] += quint32(qAlpha(pixel)) * weight;
    }

    void addRowSums(int y)
    {
        const qint64 h = m_own.height();
        const qint64 th = m_target.height();
        const qint64 row = qint64(y) * th / h;
        const qint64 first = std::min((qint64(y) + 1) * th, (row + 1) * h) - qint64(y) * th;
        addToTargetRow(int(row), quint32(first));
        if (first < th)
            addToTargetRow(int(row + 1), quint32(th - first));
    }

    void addToTargetRow(int row, quint32 weight)
    {
        Slot &slot = slotFor(row);
        quint64 *sums = slot.sums.data();
        const quint32 *rowSums = m_rowSums.data();
        for (size_t i = 0; i < slot.sums.size(); ++i)
            sums[i] += quint64(rowSums[i]) * weight;
    }

    // The slot of `row`; a slot holding another row is written out first.
    // Rows arrive in one direction, so the row farthest from `row` is done.
    Slot &slotFor(int row)
    {
        for (Slot &slot : m_slots) {
            if (slot.row == row)
                return slot;
        }
        Slot *free = nullptr;
        for (Slot &slot : m_slots) {
            if (slot.row < 0)
                free = &slot;
        }
        if (!free) {
            free = std::abs(m_slots[0].row - row) > std::abs(m_slots[1].row - row) ? &m_slots[0] : &m_slots[1];
            flush(*free);
        }
        free->row = row;
        return *free;
    }

    void flush(Slot &slot)
    {
        if (slot.row < 0)
            return;
        const quint64 total = quint64(m_own.width()) * quint64(m_own.height());
        const auto mean = [total](quint64 sum) { return int((sum + total / 2) / total); };
        auto *out = reinterpret_cast<QRgb *>(m_image.scanLine(slot.row));
        for (int x = 0; x < m_target.width(); ++x) {
            const quint64 *sums = slot.sums.data() + size_t(x) * 4;
            if (m_alpha)
                out[x] = qUnpremultiply(qRgba(mean(sums[0]), mean(sums[1]), mean(sums[2]), mean(sums[3])));
            else
                out[x] = qRgb(mean(sums[0]), mean(sums[1]), mean(sums[2]));
        }
        std::fill(slot.sums.begin(), slot.sums.end(), 0);
        slot.row = -1;
    }

    QSize m_own;
    QSize m_target;
    bool m_alpha;
    std::vector<int> m_plainBegin;
    std::vector<int> m_plainEnd;
    std::vector<Straddle> m_straddles;
    std::vector<quint32> m_rowSums;
    std::array<Slot, 2> m_slots;
    QImage m_image;
};

qint64 storedRowBytes(const Layout &layout)
{
    return (qint64(layout.size.width()) * layout.bitsPerPixel + 31) / 32 * 4;
}

int imageRowOf(const Layout &layout, int storedRow)
{
    return layout.topDown ? storedRow : layout.size.height() - 1 - storedRow;
}

// Stored rows, bottom-up or top-down. Rows the file does not hold in full
// are shown as Qt's reader shows them: as rows of zero bytes, which is
// palette entry 0 or black.
Result decodeStored(QByteArrayView bytes, const Layout &layout, const RowConverter &converter, BoxAverager &averager,
                    const ReleaseBefore &release)
{
    const qint64 rowBytes = storedRowBytes(layout);
    const int height = layout.size.height();
    const qint64 available = std::max<qint64>(layout.fileSize - layout.pixelsAt, 0);
    const int wholeRows = int(std::min<qint64>(available / rowBytes, height));
    const int width = layout.size.width();
    const int bits = layout.bitsPerPixel;
    // 8-bit and plain 24- and 32-bit rows are read in place; the others are
    // first unpacked to indices or converted to QRgb.
    std::vector<uchar> indices(bits < 8 ? size_t(width) : 0);
    std::vector<QRgb> row(!converter.indexed() && !converter.storesBgr() ? size_t(width) : 0);
    const auto *base = reinterpret_cast<const uchar *>(bytes.data());
    qint64 released = 0;
    for (int stored = 0; stored < wholeRows; ++stored) {
        const qint64 at = layout.pixelsAt + stored * rowBytes;
        const int y = imageRowOf(layout, stored);
        if (bits == 8) {
            averager.addIndexedRow(y, base + at, converter);
        } else if (bits < 8) {
            converter.unpackIndices(base + at, indices.data(), width);
            averager.addIndexedRow(y, indices.data(), converter);
        } else if (converter.storesBgr()) {
            averager.addBgrRow(y, base + at, bits / 8);
        } else {
            converter.convertDirect(base + at, row.data(), width);
            averager.addRow(y, row.data());
        }
        if (release && at + rowBytes - released >= ReleaseStep) {
            released = at + rowBytes;
            release(released);
        }
    }
    const QRgb missing = converter.zeroPixel();
    for (int stored = wholeRows; stored < height; ++stored)
        averager.addUniformRow(imageRowOf(layout, stored), missing);
    return Result{Status::Decoded, averager.finish(), QString()};
}

// Run-length coded rows, read as Qt's reader reads them: end of line, end
// of bitmap, delta moves and absolute runs padded to whole words. Pixels no
// run writes keep index 0, which is what Qt's reader shows for them in a
// fresh image. A stream Qt's reader follows in its own way is left to it
// (NotHandled): a run that would leave its row (Qt writes it on into the
// row stored before), or a run or move cut off by the end of the file.
class RleReader
{
public:
    RleReader(QByteArrayView bytes, const Layout &layout, const RowConverter &converter, BoxAverager &averager,
              const ReleaseBefore &release)
        : m_bytes(reinterpret_cast<const uchar *>(bytes.data()))
        , m_end(layout.fileSize)
        , m_at(std::min(layout.pixelsAt, layout.fileSize))
        , m_layout(layout)
        , m_four(layout.compression == Compression::Rle4)
        , m_converter(converter)
        , m_averager(averager)
        , m_release(release)
        , m_indices(size_t(layout.size.width()) + ShortRun, 0)
    {
    }

    // The position, row and the row's written extent are kept in locals:
    // the index stores could alias members and make every step reload them.
    // Indices below `written` are final; those from it on are not, and are
    // zeroed before a row is added or a move passes them. A short run that
    // starts at `written` is stored as ShortRun bytes at once, the bytes
    // past it being left for later runs or the zeroing; the row has
    // ShortRun bytes of room for that.
    Result read()
    {
        const int width = m_layout.size.width();
        const int height = m_layout.size.height();
        const uchar *const end = m_bytes + m_end;
        const uchar *at = m_bytes + m_at;
        uchar *const row = m_indices.data();
        int x = 0;
        int y = 0;
        int written = 0;
        while (y < height) {
            if (end - at < 2) {
                // A count without its value is a cut-off run.
                if (at < end && at[0] > 0)
                    return Result{};
                break;
            }
            const int count = at[0];
            const uchar value = at[1];
            at += 2;
            if (count > 0) {
                if (count > width - x)
                    return Result{};
                if (m_four)
                    putNibbles(row + x, count, value);
                else if (count <= ShortRun && x == written)
                    std::memset(row + x, value, ShortRun);
                else
                    std::memset(row + x, value, size_t(count));
                x += count;
                written = std::max(written, x);
                continue;
            }
            if (value == 1)
                break;
            if (value == 0) {
                endRow(y, written);
                ++y;
                x = written = 0;
            } else if (value == 2) {
                // A delta moves right and down; Qt keeps the position inside
                // the picture by stopping at the last column and the last row.
                if (end - at < 2)
                    return Result{};
                x = std::min(x + at[0], width - 1);
                const int target = std::min(y + at[1], height - 1);
                at += 2;
                if (target > y) {
                    endRow(y, written);
                    addEmptyRows(y + 1, target);
                    y = target;
                    written = 0;
                }
                if (x > written) {
                    std::memset(row + written, 0, size_t(x - written));
                    written = x;
                }
            } else {
                const int absolute = value;
                const qint64 dataBytes = m_four ? (absolute + 1) / 2 : absolute;
                const qint64 padded = dataBytes + (dataBytes & 1);
                if (absolute > width - x || padded > end - at)
                    return Result{};
                if (m_four)
                    copyNibbles(row + x, absolute, at);
                else if (absolute <= ShortRun && x == written && end - at >= ShortRun)
                    std::memcpy(row + x, at, ShortRun);
                else
                    std::memcpy(row + x, at, size_t(absolute));
                x += absolute;
                written = std::max(written, x);
                at += padded;
            }
            giveBackRead(at - m_bytes);
        }
        if (y < height) {
            endRow(y, written);
            addEmptyRows(y + 1, height);
        }
        return Result{Status::Decoded, m_averager.finish(), QString()};
    }

private:
    static constexpr int ShortRun = 16;

    static void putNibbles(uchar *indices, int count, uchar value)
    {
        for (int i = 0; i < count; ++i)
            indices[i] = (i & 1) ? value & 0x0F : value >> 4;
    }

    static void copyNibbles(uchar *indices, int count, const uchar *data)
    {
        for (int i = 0; i < count; ++i)
            indices[i] = (i & 1) ? data[i / 2] & 0x0F : data[i / 2] >> 4;
    }

    // Adds row `y`, its indices from `written` on being index 0.
    void endRow(int y, int written)
    {
        uchar *row = m_indices.data();
        std::memset(row + written, 0, size_t(m_layout.size.width() - written));
        m_averager.addIndexedRow(imageRowOf(m_layout, y), row, m_converter);
    }

    // Rows [from, to), which no run writes, of palette entry 0.
    void addEmptyRows(int from, int to)
    {
        for (int y = from; y < to; ++y)
            m_averager.addUniformRow(imageRowOf(m_layout, y), m_converter.colour(0));
    }

    void giveBackRead(qint64 at)
    {
        if (m_release && at - m_released >= ReleaseStep) {
            m_released = at;
            m_release(m_released);
        }
    }

    const uchar *m_bytes;
    const qint64 m_end;
    const qint64 m_at;
    qint64 m_released = 0;
    const Layout &m_layout;
    const bool m_four;
    const RowConverter &m_converter;
    BoxAverager &m_averager;
    const ReleaseBefore &m_release;
    std::vector<uchar> m_indices;
};

// Gives back the whole pages of a read-only mapping from `from` (a page
// boundary) up to `before`, so that they leave the resident set; they would
// be read again from the file if needed. Returns where the next call starts.
qint64 releasePages(uchar *mapped, qint64 from, qint64 before)
{
#ifdef Q_OS_UNIX
    const qint64 page = sysconf(_SC_PAGESIZE);
    const qint64 end = page > 0 ? before / page * page : 0;
    if (end <= from)
        return from;
    madvise(mapped + from, size_t(end - from), MADV_DONTNEED);
    return end;
#else
    Q_UNUSED(mapped);
    Q_UNUSED(before);
    return from;
#endif
}

// Rows are read once, front to back: the system may read ahead and drop
// what is behind.
void adviseSequential(uchar *mapped, qint64 size)
{
#ifdef Q_OS_UNIX
    madvise(mapped, size_t(size), MADV_SEQUENTIAL);
#else
    Q_UNUSED(mapped);
    Q_UNUSED(size);
#endif
}

} // namespace

std::optional<Layout> ReadLayout(QByteArrayView head, qint64 fileSize)
{
    if (head.size() < FileHeaderBytes + 4 || head.size() > fileSize || !head.startsWith("BM"))
        return std::nullopt;
    const quint32 headerBytes = u32(head, FileHeaderBytes);
    const bool core = headerBytes == CoreHeaderBytes;
    if (!core && !isInfoHeader(headerBytes))
        return std::nullopt;
    qint64 afterHeaders = FileHeaderBytes + qint64(headerBytes);
    if (head.size() < std::min<qint64>(afterHeaders, FileHeaderBytes + InfoHeaderBytes))
        return std::nullopt;

    Layout layout;
    layout.fileSize = fileSize;
    layout.headerBytes = int(headerBytes);
    const qint64 at = FileHeaderBytes + 4;
    qint64 width = 0;
    qint64 height = 0;
    int planes = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    if (core) {
        width = qint16(u16(head, at));
        height = qint16(u16(head, at + 2));
        planes = u16(head, at + 4);
        layout.bitsPerPixel = u16(head, at + 6);
        layout.paletteEntryBytes = 3;
    } else {
        width = i32(head, at);
        height = i32(head, at + 4);
        planes = u16(head, at + 8);
        layout.bitsPerPixel = u16(head, at + 10);
        compression = u32(head, at + 12);
        coloursUsed = u32(head, at + 28);
    }
    const int bits = layout.bitsPerPixel;
    if (planes != 1 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return std::nullopt;
    const std::optional<Compression> kind = compressionOf(compression, bits, headerBytes);
    if (!kind)
        return std::nullopt;
    layout.compression = *kind;
    if (width <= 0 || height == 0 || width > MaxSide || std::abs(height) > MaxSide ||
        width * std::abs(height) > MaxPixels)
        return std::nullopt;
    layout.size = QSize(int(width), int(std::abs(height)));
    layout.topDown = height < 0;

    if (bits <= 8) {
        qint64 count = coloursUsed != 0 ? qint64(coloursUsed) : qint64(1) << bits;
        if (count > 256)
            return std::nullopt;
        // A palette shorter than its depth allows (OS/2 files state none) ends
        // where the pixels start.
        const qint64 pixelsAt = u32(head, 10);
        const qint64 room = (pixelsAt - afterHeaders) / layout.paletteEntryBytes;
        layout.paletteCount = int(room > 0 ? std::min(count, room) : count);
        count = layout.paletteCount;
        layout.paletteAt = afterHeaders;
        afterHeaders += count * layout.paletteEntryBytes;
        // Qt's reader refuses a palette that reaches the end of the file.
        if (afterHeaders >= fileSize)
            return std::nullopt;
    } else if (!readMasks(head, headerBytes, layout, afterHeaders)) {
        return std::nullopt;
    }
    if (afterHeaders > fileSize)
        return std::nullopt;
    // Qt goes to the stated offset only when it lies past the headers.
    layout.pixelsAt = std::max<qint64>(u32(head, 10), afterHeaders);
    return layout;
}

qint64 WorkingBytes(const Layout &layout, const QSize &target)
{
    const qint64 width = layout.size.width();
    const qint64 targetWidth = target.width();
    const qint64 rows = width * (sizeof(QRgb) + sizeof(int) + sizeof(quint32) + 1);
    const qint64 sums = targetWidth * 4 * (sizeof(quint32) + 2 * sizeof(quint64));
    const qint64 result = targetWidth * target.height() * qint64(sizeof(QRgb));
    // The part of the mapping read since pages were last given back.
    const qint64 window = ReleaseStep + (width * layout.bitsPerPixel + 31) / 32 * 4;
    return rows + sums + result + window;
}

Result Decode(QByteArrayView bytes, const Layout &layout, const QSize &target, const ReleaseBefore &release)
{
    if (bytes.size() != layout.fileSize || target.isEmpty() || target.width() > layout.size.width() ||
        target.height() > layout.size.height())
        return Result{};
    const RowConverter converter(layout, bytes);
    BoxAverager averager(layout.size, target, layout.hasAlpha);
    if (!averager.isValid())
        return Result{Status::Refused, QImage(), QStringLiteral("cannot allocate the thumbnail")};
    if (layout.compression == Compression::Rle8 || layout.compression == Compression::Rle4)
        return RleReader(bytes, layout, converter, averager, release).read();
    return decodeStored(bytes, layout, converter, averager, release);
}

bool QtReadsHeader(const Layout &layout)
{
    return layout.headerBytes != 52 && layout.headerBytes != 56;
}

bool MayFallBack(const Layout &layout)
{
    return layout.compression == Compression::Rle8 || layout.compression == Compression::Rle4;
}

Result DecodeFile(QFile &file, const std::function<QSize(const Layout &layout)> &targetFor)
{
    const qint64 size = file.size();
    if (size < FileHeaderBytes)
        return Result{};
    const MappedFile map(file);
    uchar *mapped = map.Data();
    if (!mapped)
        return Result{};
    adviseSequential(mapped, size);
    const QByteArrayView bytes(mapped, size);
    Result result;
    const std::optional<Layout> layout = ReadLayout(bytes.first(std::min<qint64>(size, HeadBytes)), size);
    const QSize target = layout ? targetFor(*layout) : QSize();
    if (layout && !target.isEmpty()) {
        qint64 released = 0;
        result = Decode(bytes, *layout, target,
                        [mapped, &released](qint64 before) { released = releasePages(mapped, released, before); });
    }
    // What was read after another program cut the file short is zeros, not
    // the picture.
    if (map.CutShort())
        return Result{Status::Refused, {}, QStringLiteral("the file changed while it was read")};
    return result;
}

} // namespace BmpThumbnail
