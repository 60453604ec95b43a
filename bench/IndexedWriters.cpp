// SPDX-License-Identifier: MIT
#include "IndexedWriters.h"

#include <QtEndian>
#include <vector>

namespace IndexedWriters {

namespace {

void putLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void putLe32(QByteArray &out, qint64 value)
{
    putLe16(out, int(value & 0xffff));
    putLe16(out, int((value >> 16) & 0xffff));
}

void setLe32(QByteArray &out, int at, qint64 value)
{
    qToLittleEndian(quint32(value), out.data() + at);
}

// The colour table padded to 256 entries.
QList<QRgb> fullPalette(const QImage &indexed)
{
    QList<QRgb> palette = indexed.colorTable();
    palette.resize(256, qRgb(0, 0, 0));
    return palette;
}

// One row in RLE8: a run of two or more equal indices is one encoded pair;
// three or more indices without such a run go in one absolute stretch,
// padded to a whole word; shorter stretches are written as runs of one.
void encodeRow(QByteArray &out, const uchar *row, int width)
{
    auto runAt = [&](int at) {
        int length = 1;
        while (at + length < width && length < 255 && row[at + length] == row[at])
            ++length;
        return length;
    };
    int x = 0;
    while (x < width) {
        const int run = runAt(x);
        if (run >= 2) {
            out.append(char(run));
            out.append(char(row[x]));
            x += run;
            continue;
        }
        int end = x + 1;
        while (end < width && end - x < 255 && runAt(end) < 2)
            ++end;
        const int length = end - x;
        if (length < 3) {
            for (; x < end; ++x) {
                out.append(char(1));
                out.append(char(row[x]));
            }
            continue;
        }
        out.append(char(0));
        out.append(char(length));
        out.append(reinterpret_cast<const char *>(row + x), length);
        if (length % 2)
            out.append(char(0));
        x = end;
    }
    out.append(char(0));
    out.append(char(0));
}

// LZW codes packed least significant bit first into 255-byte sub-blocks.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out)
        : m_out(out)
    {
    }
    void Put(int code, int bits)
    {
        m_bits |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            byte(uchar(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Finish()
    {
        if (m_count > 0)
            byte(uchar(m_bits & 0xff));
        flushBlock();
        m_out.append(char(0));
    }

private:
    void byte(uchar value)
    {
        m_block[m_blockSize++] = value;
        if (m_blockSize == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_blockSize == 0)
            return;
        m_out.append(char(m_blockSize));
        m_out.append(reinterpret_cast<const char *>(m_block), m_blockSize);
        m_blockSize = 0;
    }

    QByteArray &m_out;
    quint32 m_bits = 0;
    int m_count = 0;
    uchar m_block[255] = {};
    int m_blockSize = 0;
};

} // namespace

QByteArray Rle8Bmp(const QImage &indexed)
{
    const int width = indexed.width();
    const int height = indexed.height();
    QByteArray out;
    out.reserve(qsizetype(width) * height + 2048);
    out.append("BM", 2);
    putLe32(out, 0); // file size, set below
    putLe32(out, 0);
    putLe32(out, 14 + 40 + 256 * 4);
    putLe32(out, 40);
    putLe32(out, width);
    putLe32(out, height);
    putLe16(out, 1);
    putLe16(out, 8);
    putLe32(out, 1); // BI_RLE8
    putLe32(out, 0); // image size, set below
    putLe32(out, 3780);
    putLe32(out, 3780);
    putLe32(out, 256);
    putLe32(out, 0);
    for (const QRgb colour : fullPalette(indexed)) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }
    const int dataStart = int(out.size());
    for (int y = height - 1; y >= 0; --y)
        encodeRow(out, indexed.constScanLine(y), width);
    out.append(char(0));
    out.append(char(1));
    setLe32(out, 2, out.size());
    setLe32(out, 34, out.size() - dataStart);
    return out;
}

QByteArray Gif(const QImage &indexed)
{
    const int width = indexed.width();
    const int height = indexed.height();
    QByteArray out;
    out.reserve(qsizetype(width) * height);
    out.append("GIF89a", 6);
    putLe16(out, width);
    putLe16(out, height);
    out.append(char(0xf7)); // a global table of 256 colours, 8 bits each
    out.append(char(0));
    out.append(char(0));
    for (const QRgb colour : fullPalette(indexed)) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(',');
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, width);
    putLe16(out, height);
    out.append(char(0));
    out.append(char(8)); // the LZW minimum code size

    constexpr int Clear = 256;
    constexpr int End = 257;
    constexpr int MaxCodes = 4096;
    // The dictionary as a table of (prefix code, next index) to code; the
    // entries in use are remembered so that a clear resets only those.
    std::vector<quint16> next(size_t(MaxCodes) * 256, 0);
    std::vector<quint32> used;
    used.reserve(MaxCodes);
    CodeWriter codes(out);
    int bits = 9;
    int free = End + 1;
    codes.Put(Clear, bits);
    // The code width grows once the next free code no longer fits, as the
    // reader widens after adding its entry for the code just read.
    auto putCode = [&](int code) {
        codes.Put(code, bits);
        if (free >= (1 << bits) && bits < 12)
            ++bits;
    };
    int prefix = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const uchar index = row[x];
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            const quint32 slot = quint32(prefix) * 256 + index;
            if (next[slot] != 0) {
                prefix = next[slot];
                continue;
            }
            putCode(prefix);
            next[slot] = quint16(free++);
            used.push_back(slot);
            if (free == MaxCodes) {
                codes.Put(Clear, bits);
                for (const quint32 entry : used)
                    next[entry] = 0;
                used.clear();
                bits = 9;
                free = End + 1;
            }
            prefix = index;
        }
    }
    if (prefix >= 0)
        putCode(prefix);
    codes.Put(End, bits);
    codes.Finish();
    out.append(';');
    return out;
}

} // namespace IndexedWriters
