// SPDX-License-Identifier: MIT
#include "pictures/GifThumbnail.h"

#include "pictures/GifBoxAverage.h"
#include "pictures/GifFrame.h"
#include "pictures/GifLzwDecoder.h"
#include "pictures/GifRowWalker.h"

#include <algorithm>
#include <vector>

namespace GifThumbnail {
namespace {

// Qt's reader takes the file 4 kB at a time; a broken code shows what was
// decoded only when it lies in the last piece of the file.
constexpr qsizetype ReaderChunk = 4096;

std::optional<QImage> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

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
    void add(BoxAverage &box, int left, int index, int y, const uchar *row, int count) const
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
    BoxAverage box(frame, target);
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
    const std::optional<Frame> frame = ReadFrame(bytes, FrameExtent::Descriptor, nullptr);
    if (!frame)
        return std::nullopt;
    return frame->canvas;
}

QImage Decode(QByteArrayView bytes, const QSize &target, QString *why)
{
    const std::optional<Frame> frame = ReadFrame(bytes, FrameExtent::Data, why);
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
    const qint64 decoder =
        (4 * (LzwDecoder::TableSize + 2) + LzwDecoder::StackSize) * qint64(sizeof(quint16)) + 256 * 20;
    const qint64 plan = qint64(canvas.height()) * qint64(sizeof(int));
    return sums + rows + decoder + plan;
}

} // namespace GifThumbnail
