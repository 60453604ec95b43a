// SPDX-License-Identifier: MIT
#include "pictures/GifFrame.h"

#include <algorithm>

namespace GifThumbnail {
namespace {

// Qt's reader refuses logical screens of this many pixels or more.
constexpr quint64 MaxCanvasPixels = quint64(16384) * 16384;

int littleEndian16(const uchar *at)
{
    return at[0] | (at[1] << 8);
}

// Reads the blocks up to the first image's data the way Qt's reader does.
// Qt keeps the bytes of the last fixed-size fields in one small buffer, and
// a graphic control extension shorter than its fields reads what an earlier
// field left there; `m_hold` follows it so such files read alike.
class FrameParser
{
public:
    explicit FrameParser(QByteArrayView bytes)
        : m_bytes(reinterpret_cast<const uchar *>(bytes.data()))
        , m_size(bytes.size())
    {
    }

    // The first frame, read as far as `extent` says.
    std::optional<Frame> parse(FrameExtent extent, QString *why)
    {
        if (!hold(0, 6) || !hold(0, 7))
            return refuseFrame(why, QStringLiteral("the GIF header is cut short"));
        const int screenWidth = littleEndian16(&m_hold[0]);
        const int screenHeight = littleEndian16(&m_hold[2]);
        const bool globalTable = m_hold[4] & 0x80;
        m_globalCount = 2 << (m_hold[4] & 0x07);
        m_backgroundIndex = globalTable ? m_hold[5] : -1;
        if (globalTable && !readTable(m_global, m_globalCount))
            return refuseFrame(why, QStringLiteral("the global colour table is cut short"));
        m_hasGlobal = globalTable;
        for (;;) {
            if (!hold(0, 1))
                return refuseFrame(why, QStringLiteral("the GIF ends before its first image"));
            switch (m_hold[0]) {
            case 0x2C:
                return readImage(QSize(screenWidth, screenHeight), extent, why);
            case 0x21:
                if (!readExtension())
                    return refuseFrame(why, QStringLiteral("an extension block is cut short"));
                break;
            case 0x3B:
                return refuseFrame(why, QStringLiteral("the GIF holds no image"));
            default:
                return refuseFrame(why, QStringLiteral("unexpected block in the GIF"));
            }
        }
    }

private:
    using Table = std::array<QRgb, 257>;

    static std::optional<Frame> refuseFrame(QString *why, const QString &reason)
    {
        if (why)
            *why = reason;
        return std::nullopt;
    }

    // Reads `count` bytes into the held fields from `at` on.
    bool hold(int at, int count)
    {
        if (m_size - m_pos < count)
            return false;
        for (int i = 0; i < count; ++i) {
            const uchar byte = m_bytes[m_pos++];
            if (at + i < int(m_hold.size()))
                m_hold[at + i] = byte;
        }
        return true;
    }

    bool readTable(Table &table, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (!hold(0, 3))
                return false;
            table[i] = qRgb(m_hold[0], m_hold[1], m_hold[2]);
        }
        table[count] = Transparent;
        return true;
    }

    // Sub-blocks up to the empty one.
    bool skipSubBlocks()
    {
        for (;;) {
            if (m_pos >= m_size)
                return false;
            const int length = m_bytes[m_pos++];
            if (length == 0)
                return true;
            if (m_size - m_pos < length)
                return false;
            m_pos += length;
        }
    }

    // The graphic control and application extensions read one block of
    // fields (of any length, even none) before their sub-blocks; the others
    // are only sub-blocks.
    bool readExtension()
    {
        if (m_pos >= m_size)
            return false;
        const uchar label = m_bytes[m_pos++];
        if (label != 0xF9 && label != 0xFF)
            return skipSubBlocks();
        if (!hold(0, 1) || !hold(1, m_hold[0]))
            return false;
        if (label == 0xF9)
            m_transparentIndex = (m_hold[1] & 0x01) ? m_hold[4] : -1;
        else if (std::equal(m_hold.begin() + 1, m_hold.begin() + 9, "NETSCAPE"))
            return readLoopBlock();
        return skipSubBlocks();
    }

    // The looping extension's first sub-block goes through the held fields.
    bool readLoopBlock()
    {
        if (m_pos >= m_size)
            return false;
        const int length = m_bytes[m_pos++];
        if (length == 0)
            return true;
        if (m_size - m_pos < length)
            return false;
        hold(0, std::min(length, 3));
        m_pos += length - std::min(length, 3);
        return skipSubBlocks();
    }

    std::optional<Frame> readImage(const QSize &screen, FrameExtent extent, QString *why)
    {
        if (!hold(1, 9))
            return refuseFrame(why, QStringLiteral("the image descriptor is cut short"));
        Frame frame;
        frame.left = littleEndian16(&m_hold[1]);
        frame.top = littleEndian16(&m_hold[3]);
        frame.width = littleEndian16(&m_hold[5]);
        frame.height = littleEndian16(&m_hold[7]);
        const uchar flags = m_hold[9];
        // Qt disbelieves a screen ten times larger than a large frame, and
        // takes the frame's extent for a screen side of 0.
        int width = screen.width() / 10 > std::max(frame.width, 16384) ? 0 : screen.width();
        int height = screen.height() / 10 > std::max(frame.height, 16384) ? 0 : screen.height();
        if (width == 0)
            width = frame.left + frame.width;
        if (height == 0)
            height = frame.top + frame.height;
        frame.canvas = QSize(width, height);
        if (extent == FrameExtent::Descriptor)
            return frame;
        if (frame.canvas.isEmpty() || quint64(width) * quint64(height) >= MaxCanvasPixels)
            return refuseFrame(why, QStringLiteral("the logical screen cannot be drawn on"));
        if (frame.width == 0 || frame.height == 0)
            return refuseFrame(why, QStringLiteral("the first image has no pixels"));
        frame.interlaced = flags & 0x40;
        frame.transparentIndex = m_transparentIndex;
        const bool localTable = flags & 0x80;
        const int count = localTable ? 2 << (flags & 0x07) : m_globalCount;
        if (localTable && !readTable(m_local, count))
            return refuseFrame(why, QStringLiteral("the local colour table is cut short"));
        const QRgb *table = localTable ? m_local.data() : (m_hasGlobal ? m_global.data() : nullptr);
        for (int index = 0; index < 256; ++index)
            frame.colours[index] = colour(index, count, table);
        frame.background = background(frame);
        if (m_pos >= m_size)
            return refuseFrame(why, QStringLiteral("the image data is missing"));
        frame.minCodeSize = m_bytes[m_pos++];
        if (frame.minCodeSize > MaxCodeBits)
            return refuseFrame(why, QStringLiteral("the LZW code size %1 is over 12").arg(frame.minCodeSize));
        frame.dataAt = m_pos;
        return frame;
    }

    // Qt's colour lookup: beyond the table (its entry `count` included) is
    // transparent white, without a table black, and the transparent index
    // keeps its colour with alpha 0.
    QRgb colour(int index, int count, const QRgb *table) const
    {
        if (index > count)
            return Transparent;
        const QRgb value = table ? table[index] : 0;
        return index == m_transparentIndex ? value & Transparent : value;
    }

    // A first frame smaller than the screen is drawn on the transparent
    // colour, else on the background colour of the global table; a frame
    // covering the screen, or a file without either, on zeros.
    QRgb background(const Frame &frame) const
    {
        if (frame.coversCanvas())
            return 0;
        if (frame.hasAlpha())
            return frame.colours[frame.transparentIndex];
        if (m_backgroundIndex >= 0)
            return frame.colours[m_backgroundIndex];
        return 0;
    }

    const uchar *m_bytes;
    qsizetype m_size;
    qsizetype m_pos = 0;
    std::array<uchar, 16> m_hold{};
    Table m_global{};
    Table m_local{};
    bool m_hasGlobal = false;
    int m_globalCount = 0;
    int m_backgroundIndex = -1;
    int m_transparentIndex = -1;
};

} // namespace

std::optional<Frame> ReadFrame(QByteArrayView bytes, FrameExtent extent, QString *why)
{
    return FrameParser(bytes).parse(extent, why);
}

} // namespace GifThumbnail
