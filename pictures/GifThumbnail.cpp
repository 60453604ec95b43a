// SPDX-License-Identifier: MIT
#include "pictures/GifThumbnail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace GifThumbnail {
namespace {

// Qt's reader gives this for indices beyond the colour table.
constexpr QRgb Transparent = 0x00ffffff;
constexpr int MaxCodeBits = 12;
constexpr int TableSize = 1 << MaxCodeBits;
constexpr int StackSize = 2 * TableSize;
// Qt's reader takes the file 4 kB at a time; a broken code shows what was
// decoded only when it lies in the last piece of the file.
constexpr qsizetype ReaderChunk = 4096;
// Qt's reader refuses logical screens of this many pixels or more.
constexpr quint64 MaxCanvasPixels = quint64(16384) * 16384;

std::optional<QImage> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

int littleEndian16(const uchar *at)
{
    return at[0] | (at[1] << 8);
}

// Where the first image starts and how Qt's reader draws it.
struct Frame
{
    QSize canvas;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int transparentIndex = -1;
    int minCodeSize = 0;
    // The colour Qt's reader gives each index, as its colour lookup does.
    std::array<QRgb, 256> colours{};
    // What the canvas holds before the frame is drawn.
    QRgb background = 0;
    qsizetype dataAt = 0;

    bool hasAlpha() const { return transparentIndex >= 0; }
    bool coversCanvas() const { return left == 0 && top == 0 && width >= canvas.width() && height >= canvas.height(); }
};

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

    // The first frame, stopping after its descriptor when `full` is false.
    std::optional<Frame> parse(bool full, QString *why)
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
                return readImage(QSize(screenWidth, screenHeight), full, why);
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

    std::optional<Frame> readImage(const QSize &screen, bool full, QString *why)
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
        if (!full)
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

// GIF's variable-width LZW, with Qt's handling of broken streams: a clear
// code right after another resets nothing, the first code after a clear is
// taken as it is, a code beyond the table repeats the previous string, and
// a chain through an entry not yet made, through itself or longer than the
// stack is broken.
class LzwDecoder
{
public:
    explicit LzwDecoder(int minCodeSize)
        : m_minCodeSize(minCodeSize)
        , m_clear(1 << minCodeSize)
    {
        for (int code = 0; code < m_clear; ++code)
            m_suffix[code] = quint16(code);
        reset();
    }

    bool ended() const { return m_ended; }

    // Feeds one byte of image data, giving each decoded index to `out`;
    // false when the byte completes a broken code.
    template <class Out> bool feed(uchar byte, Out &out)
    {
        if (m_ended)
            return true;
        m_accumulator |= quint32(byte) << m_bitCount;
        m_bitCount += 8;
        while (m_bitCount >= m_codeSize) {
            const int code = int(m_accumulator & ((1u << m_codeSize) - 1));
            m_bitCount -= m_codeSize;
            m_accumulator >>= m_codeSize;
            if (code == m_clear) {
                if (!m_needFirst)
                    reset();
                m_needFirst = true;
            } else if (code == m_clear + 1) {
                m_ended = true;
                return true;
            } else if (m_needFirst) {
                m_first = m_old = quint16(code);
                m_needFirst = false;
                out(uchar(code));
            } else if (!expand(code, out)) {
                return false;
            }
        }
        return true;
    }

private:
    void reset()
    {
        m_codeSize = m_minCodeSize + 1;
        m_maxCodeSize = 2 * m_clear;
        m_nextCode = m_clear + 2;
    }

    template <class Out> bool expand(int code, Out &out)
    {
        const int incoming = code;
        int depth = 0;
        if (code >= m_nextCode) {
            m_stack[depth++] = m_first;
            code = m_old;
        }
        while (code >= m_clear + 2) {
            if (code >= m_nextCode)
                return false;
            m_stack[depth++] = m_suffix[code];
            if (code == m_prefix[code] || depth >= StackSize)
                return false;
            code = m_prefix[code];
        }
        m_first = m_suffix[code];
        m_stack[depth++] = m_first;
        if (m_nextCode < TableSize) {
            m_prefix[m_nextCode] = m_old;
            m_suffix[m_nextCode] = m_first;
            ++m_nextCode;
            if (m_nextCode >= m_maxCodeSize && m_maxCodeSize < TableSize) {
                m_maxCodeSize *= 2;
                ++m_codeSize;
            }
        }
        m_old = quint16(incoming);
        while (depth > 0)
            out(uchar(m_stack[--depth]));
        return true;
    }

    const int m_minCodeSize;
    const int m_clear;
    int m_codeSize = 0;
    int m_maxCodeSize = 0;
    int m_nextCode = 0;
    quint32 m_accumulator = 0;
    int m_bitCount = 0;
    bool m_needFirst = true;
    bool m_ended = false;
    quint16 m_first = 0;
    quint16 m_old = 0;
    // Two spare entries: a clear code of 4096 leaves its own and the end
    // code's index inside the table.
    std::array<quint16, TableSize + 2> m_prefix{};
    std::array<quint16, TableSize + 2> m_suffix{};
    std::array<quint16, StackSize> m_stack{};
};

// Places decoded indices on the canvas rows as Qt's reader does: a row of
// the frame's width at a time, pixels right of the screen dropped, rows
// past the frame's bottom still drawn down to the screen's bottom, the four
// passes of an interlaced image over the rows of the frame inside the
// screen. While an interlaced image without transparency comes in, each row
// is also copied into the rows below it that later passes fill, so an image
// cut short shows those copies.
class RowWalker
{
public:
    struct Sink
    {
        // Data row `index` is complete and lies on canvas row `y`.
        std::function<void(int index, int y, const uchar *row, int count)> row;
        // Canvas row `y` is copied into canvas row `to`.
        std::function<void(int y, int to)> copy;
    };

    RowWalker(const Frame &frame, Sink sink)
        : m_left(frame.left)
        , m_top(frame.top)
        , m_width(frame.width)
        , m_screenWidth(frame.canvas.width())
        , m_screenHeight(frame.canvas.height())
        , m_bottom(std::max(0, std::min(frame.top + frame.height, m_screenHeight) - 1))
        , m_copyRows(frame.interlaced && !frame.hasAlpha())
        , m_pass(frame.interlaced ? 1 : 0)
        , m_x(frame.left)
        , m_y(frame.top)
        , m_row(std::max(0, std::min(m_width, m_screenWidth - m_left)))
        , m_sink(std::move(sink))
    {
    }

    void operator()(uchar index)
    {
        if (m_x < m_screenWidth && rowShown())
            m_row[m_x - m_left] = index;
        if (++m_x >= m_left + m_width)
            endRow();
    }

    // Nothing more can reach the canvas.
    bool frozen() const { return !rowShown(); }
    bool rowShown() const { return m_left < m_screenWidth && m_y < m_screenHeight; }
    int y() const { return m_y; }
    // The pixels of the row being filled that lie on the canvas.
    int partialCount() const { return rowShown() ? std::min(m_x, m_screenWidth) - m_left : 0; }
    const uchar *partialRow() const { return m_row.data(); }
    int rowsDone() const { return m_rowsDone; }

private:
    void endRow()
    {
        if (rowShown()) {
            m_sink.row(m_rowsDone, m_y, m_row.data(), int(m_row.size()));
            nextY();
        }
        ++m_rowsDone;
        m_x = m_left;
    }

    void copyDown(int rows)
    {
        if (!m_copyRows)
            return;
        for (int i = 1; i <= std::min(rows, m_bottom - m_y); ++i)
            m_sink.copy(m_y, m_y + i);
    }

    void nextY()
    {
        switch (m_pass) {
        case 0:
            ++m_y;
            break;
        case 1:
            copyDown(7);
            m_y += 8;
            if (m_y > m_bottom)
                startPassAfterFirst();
            break;
        case 2:
            copyDown(3);
            m_y += 8;
            if (m_y > m_bottom) {
                m_pass = 3;
                m_y = m_top + 2;
                if (m_y > m_bottom) {
                    m_pass = 4;
                    m_y = m_top + 1;
                }
            }
            break;
        case 3:
            copyDown(1);
            m_y += 4;
            if (m_y > m_bottom) {
                m_pass = 4;
                m_y = m_top + 1;
            }
            break;
        default:
            m_y += 2;
            break;
        }
    }

    // Frames of fewer than 5 or 3 rows skip passes as Qt's reader does,
    // the shortest going on row by row.
    void startPassAfterFirst()
    {
        m_pass = 2;
        m_y = m_top + 4;
        if (m_y > m_bottom) {
            m_y = m_top + 2;
            if (m_y > m_bottom) {
                m_pass = 0;
                m_y = m_top + 1;
            }
        }
    }

    const int m_left;
    const int m_top;
    const int m_width;
    const int m_screenWidth;
    const int m_screenHeight;
    const int m_bottom;
    const bool m_copyRows;
    int m_pass;
    int m_x;
    int m_y;
    int m_rowsDone = 0;
    std::vector<uchar> m_row;
    Sink m_sink;
};

// Premultiplied channels of one colour, as integers.
using Channels = std::array<int, 4>;

Channels channelsOf(QRgb value, bool alpha)
{
    const QRgb premultiplied = alpha ? qPremultiply(value) : (value | 0xff000000);
    return {qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied), qAlpha(premultiplied)};
}

// Area averages of canvas rows into the target's pixels, kept as the
// difference from the background so that only drawn pixels cost work.
// Each canvas pixel spreads over at most two target pixels a side, in
// integer weights: a canvas pixel weighs target.width() across, a target
// pixel spans canvas.width() of those.
class BoxAccumulator
{
public:
    BoxAccumulator(const Frame &frame, const QSize &target)
        : m_canvas(frame.canvas)
        , m_target(target)
        , m_alpha(frame.hasAlpha())
        , m_background(channelsOf(frame.background, m_alpha))
        , m_sums(std::size_t(target.width()) * target.height() * 4, 0.0f)
        , m_row(std::size_t(target.width()) * 4 + 4, 0)
    {
        for (int index = 0; index < 256; ++index) {
            const Channels channels = channelsOf(frame.colours[index], m_alpha);
            for (int c = 0; c < 4; ++c)
                m_delta[index][c] = channels[c] - m_background[c];
        }
    }

    // Canvas row `y` holds `count` indices from column `x` on. The pixels
    // wholly inside one target column are summed first and weighed once;
    // a pixel across a column boundary is split between the two.
    void addRow(int y, int x, const uchar *indices, int count)
    {
        if (count <= 0)
            return;
        std::fill(m_row.begin(), m_row.end(), 0);
        const qint64 across = m_target.width();
        const qint64 span = m_canvas.width();
        qint64 start = qint64(x) * across;
        qint64 column = start / span;
        qint64 boundary = (column + 1) * span;
        int i = 0;
        while (i < count) {
            const int whole = int(std::min<qint64>(count - i, (boundary - start) / across));
            std::array<int, 4> sum{};
            for (const uchar *index = indices + i; index != indices + i + whole; ++index) {
                const Channels &delta = m_delta[*index];
                for (int c = 0; c < 4; ++c)
                    sum[c] += delta[c];
            }
            int *into = &m_row[std::size_t(column) * 4];
            for (int c = 0; c < 4; ++c)
                into[c] += sum[c] * int(across);
            i += whole;
            start += whole * across;
            if (i < count && start < boundary) {
                const Channels &delta = m_delta[indices[i]];
                const int first = int(boundary - start);
                for (int c = 0; c < 4; ++c) {
                    into[c] += delta[c] * first;
                    into[c + 4] += delta[c] * int(across - first);
                }
                ++i;
                start += across;
            }
            ++column;
            boundary += span;
        }
        spreadRow(y);
    }

    QImage image() const
    {
        QImage image(m_target, m_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return image;
        const double total = double(m_canvas.width()) * m_canvas.height();
        for (int ty = 0; ty < m_target.height(); ++ty) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(ty));
            const float *sums = &m_sums[std::size_t(ty) * m_target.width() * 4];
            for (int tx = 0; tx < m_target.width(); ++tx) {
                std::array<int, 4> value{};
                for (int c = 0; c < 4; ++c)
                    value[c] = std::clamp(int(std::lround(m_background[c] + sums[tx * 4 + c] / total)), 0, 255);
                if (!m_alpha) {
                    line[tx] = qRgb(value[0], value[1], value[2]);
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    value[c] = std::min(value[c], value[3]);
                line[tx] = qUnpremultiply(qRgba(value[0], value[1], value[2], value[3]));
            }
        }
        return image;
    }

private:
    // Adds the reduced row to the one or two target rows canvas row `y`
    // falls on.
    void spreadRow(int y)
    {
        const qint64 down = m_target.height();
        const qint64 span = m_canvas.height();
        const qint64 start = qint64(y) * down;
        const qint64 targetRow = start / span;
        const qint64 first = std::min(down, (targetRow + 1) * span - start);
        addToTargetRow(int(targetRow), float(first));
        if (first < down)
            addToTargetRow(int(targetRow) + 1, float(down - first));
    }

    void addToTargetRow(int targetRow, float weight)
    {
        float *sums = &m_sums[std::size_t(targetRow) * m_target.width() * 4];
        for (std::size_t i = 0; i < std::size_t(m_target.width()) * 4; ++i)
            sums[i] += float(m_row[i]) * weight;
    }

    const QSize m_canvas;
    const QSize m_target;
    const bool m_alpha;
    const Channels m_background;
    std::array<Channels, 256> m_delta{};
    std::vector<float> m_sums;
    std::vector<int> m_row;
};

enum class DataEnd { Complete, CutShort, Broken };

// Runs the image data through the decoder into `walker` and tells how it
// ended and whether Qt's reader would still show the frame.
struct DataResult
{
    DataEnd end = DataEnd::Complete;
    bool shown = true;
};

DataResult decodeData(QByteArrayView bytes, const Frame &frame, RowWalker &walker)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    LzwDecoder decoder(frame.minCodeSize);
    bool anyData = false;
    qsizetype at = frame.dataAt;
    for (;;) {
        if (at >= size)
            return {DataEnd::CutShort, anyData};
        const int length = data[at++];
        if (length == 0)
            return {DataEnd::Complete, true};
        for (int i = 0; i < length; ++i, ++at) {
            if (at >= size)
                return {DataEnd::CutShort, anyData};
            if (!decoder.feed(data[at], walker))
                return {DataEnd::Broken, anyData && (at / ReaderChunk + 1) * ReaderChunk >= size};
            anyData = true;
            // Once no pixel can reach the canvas the rest cannot change the
            // picture (Qt decodes on to the end and would refuse the file
            // for a broken code there).
            if (walker.frozen())
                return {DataEnd::Complete, true};
        }
    }
}

// An interlaced image's rows arrive out of order and, when it is cut short,
// rows show copies of rows above. A first decode records which data row each
// canvas row finally shows; a second one adds each data row to those rows.
class RowPlan
{
public:
    explicit RowPlan(const Frame &frame)
        : m_source(std::size_t(frame.canvas.height()), -1)
    {
    }

    RowWalker::Sink recorder()
    {
        return {[this](int index, int y, const uchar *, int) { m_source[std::size_t(y)] = index; },
                [this](int y, int to) { m_source[std::size_t(to)] = m_source[std::size_t(y)]; }};
    }

    void recordEnd(const RowWalker &walker)
    {
        m_partialY = walker.partialCount() > 0 ? walker.y() : -1;
        m_partialCount = walker.partialCount();
    }

    // Adds data row `index` to every canvas row that shows it, below the
    // pixels the last, partial row drew itself.
    void add(BoxAccumulator &box, int left, int index, int y, const uchar *row, int count) const
    {
        const int last = std::min(y + 8, int(m_source.size()));
        for (int to = y; to < last; ++to) {
            if (m_source[std::size_t(to)] != index)
                continue;
            const int skip = to == m_partialY ? m_partialCount : 0;
            box.addRow(to, left + skip, row + skip, count - skip);
        }
    }

private:
    std::vector<int> m_source;
    int m_partialY = -1;
    int m_partialCount = 0;
};

std::optional<QImage> decodeFrame(QByteArrayView bytes, const Frame &frame, const QSize &target, QString *why)
{
    BoxAccumulator box(frame, target);
    std::optional<RowPlan> plan;
    if (frame.interlaced) {
        plan.emplace(frame);
        RowWalker recorder(frame, plan->recorder());
        if (!decodeData(bytes, frame, recorder).shown)
            return refuse(why, QStringLiteral("the image data is broken"));
        plan->recordEnd(recorder);
    }
    RowWalker::Sink sink{[&](int index, int y, const uchar *row, int count) {
                             if (plan)
                                 plan->add(box, frame.left, index, y, row, count);
                             else
                                 box.addRow(y, frame.left, row, count);
                         },
                         [](int, int) {}};
    RowWalker walker(frame, std::move(sink));
    const DataResult result = decodeData(bytes, frame, walker);
    if (!result.shown)
        return refuse(why, result.end == DataEnd::Broken ? QStringLiteral("the image data is broken")
                                                         : QStringLiteral("the image data is missing"));
    box.addRow(walker.y(), frame.left, walker.partialRow(), walker.partialCount());
    QImage image = box.image();
    if (image.isNull())
        return refuse(why, QStringLiteral("no memory for the thumbnail"));
    return image;
}

} // namespace

std::optional<QSize> CanvasSize(QByteArrayView bytes)
{
    const std::optional<Frame> frame = FrameParser(bytes).parse(false, nullptr);
    if (!frame)
        return std::nullopt;
    return frame->canvas;
}

QImage Decode(QByteArrayView bytes, const QSize &target, QString *why)
{
    const std::optional<Frame> frame = FrameParser(bytes).parse(true, why);
    if (!frame)
        return {};
    if (target.isEmpty() || target.width() > frame->canvas.width() || target.height() > frame->canvas.height()) {
        if (why)
            *why = QStringLiteral("the thumbnail size is not within the picture");
        return {};
    }
    return decodeFrame(bytes, *frame, target, why).value_or(QImage());
}

qint64 WorkingBytes(const QSize &canvas, const QSize &target)
{
    const qint64 targetPixels = qint64(target.width()) * target.height();
    // Sums and the image made from them, the reduced row, one frame row of
    // indices, the decoder's tables and, for interlaced images, the row plan.
    const qint64 sums = targetPixels * 4 * qint64(sizeof(float)) + targetPixels * 4;
    const qint64 rows = (qint64(target.width()) + 1) * 4 * qint64(sizeof(int)) + 65536;
    const qint64 decoder = (2 * (TableSize + 2) + StackSize) * qint64(sizeof(quint16)) + 256 * 20;
    const qint64 plan = qint64(canvas.height()) * qint64(sizeof(int));
    return sums + rows + decoder + plan;
}

} // namespace GifThumbnail
