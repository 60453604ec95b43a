// SPDX-License-Identifier: MIT
#include "pictures/DecodeEstimate.h"

#include "pictures/BmpThumbnail.h"
#include "pictures/GifThumbnail.h"
#include "pictures/JpegEighth.h"

#include <QList>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace DecodeEstimate {
namespace {

constexpr qint64 BytesPerPixel = 4;
// A JPEG with more segments than this before its first scan is not read
// further for the estimate.
constexpr int MaxJpegSegments = 4096;

qint64 area(const QSize &size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

qint64 ceilDiv(qint64 value, qint64 by)
{
    return (value + by - 1) / by;
}

// Reads `count` bytes at `at` without moving the device; empty when short.
QByteArray readAt(QIODevice &device, qint64 at, qint64 count)
{
    const qint64 kept = device.pos();
    QByteArray bytes;
    if (device.seek(at))
        bytes = device.read(count);
    device.seek(kept);
    return bytes.size() == count ? bytes : QByteArray();
}

struct JpegComponent
{
    int horizontal = 1;
    int vertical = 1;
};

// What the frame header and the first scan header tell.
struct JpegFrame
{
    qint64 width = 0;
    qint64 height = 0;
    QList<JpegComponent> components;
    bool progressive = false;
    int firstScanComponents = -1;

    // libjpeg keeps every coefficient of the image when the image comes in
    // several scans: progressive, or a first scan without all components.
    bool multiScan() const
    {
        return progressive || (firstScanComponents >= 0 && firstScanComponents < components.size());
    }
};

bool isFrameMarker(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(quint8 marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

bool readFrameHeader(QIODevice &device, qint64 at, int length, quint8 marker, JpegFrame &frame)
{
    const QByteArray header = readAt(device, at, length);
    if (header.size() < 6)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    frame.height = qFromBigEndian<quint16>(bytes + 1);
    frame.width = qFromBigEndian<quint16>(bytes + 3);
    const int count = bytes[5];
    if (header.size() < 6 + 3 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        const quint8 sampling = bytes[6 + 3 * i + 1];
        frame.components.append({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
    }
    frame.progressive = isProgressiveFrame(marker);
    return !frame.components.isEmpty();
}

// Walks the marker segments up to the first scan.
std::optional<JpegFrame> readJpegFrame(QIODevice &device)
{
    JpegFrame frame;
    bool haveFrame = false;
    qint64 at = 2;
    for (int segment = 0; segment < MaxJpegSegments; ++segment) {
        const QByteArray head = readAt(device, at, 4);
        if (head.isEmpty() || quint8(head[0]) != 0xFF)
            break;
        const quint8 marker = quint8(head[1]);
        if (marker == 0xFF) {
            at += 1;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = qFromBigEndian<quint16>(head.constData() + 2);
        if (length < 2 || marker == 0xD9)
            break;
        if (isFrameMarker(marker) && !haveFrame) {
            haveFrame = readFrameHeader(device, at + 4, length - 2, marker, frame);
            if (!haveFrame)
                return std::nullopt;
        } else if (marker == 0xDA) {
            const QByteArray scan = readAt(device, at + 4, 1);
            if (!scan.isEmpty())
                frame.firstScanComponents = quint8(scan[0]);
            break;
        }
        at += 2 + length;
    }
    if (!haveFrame)
        return std::nullopt;
    return frame;
}

// The whole-image coefficient buffer: 64 coefficients of 2 bytes per block
// of each component, each component's blocks padded to its sampling.
qint64 coefficientBytes(const JpegFrame &frame)
{
    int maxHorizontal = 1;
    int maxVertical = 1;
    for (const JpegComponent &component : frame.components) {
        maxHorizontal = std::max(maxHorizontal, component.horizontal);
        maxVertical = std::max(maxVertical, component.vertical);
    }
    qint64 bytes = 0;
    for (const JpegComponent &component : frame.components) {
        const qint64 columns = ceilDiv(ceilDiv(frame.width * component.horizontal, maxHorizontal), 8);
        const qint64 rows = ceilDiv(ceilDiv(frame.height * component.vertical, maxVertical), 8);
        bytes += ceilDiv(columns, component.horizontal) * component.horizontal * ceilDiv(rows, component.vertical) *
                 component.vertical * 64 * 2;
    }
    return bytes;
}

// The 1/1, 1/2, 1/4 or 1/8 scale libjpeg decodes at when Qt's reader is
// asked for `target`: the largest that still gives at least the target.
int dctScale(const QSize &own, const QSize &target)
{
    if (target.isEmpty() || target == own)
        return 1;
    const qint64 ratio = std::min(own.width() / target.width(), own.height() / target.height());
    if (ratio >= 8)
        return 8;
    if (ratio >= 4)
        return 4;
    return ratio >= 2 ? 2 : 1;
}

qint64 scaledCopyBytes(const QSize &decoded, const QSize &target)
{
    return decoded == target ? 0 : area(target) * BytesPerPixel;
}

// The file's bytes, when they are read in before decoding.
qint64 readInBytes(const QIODevice &device)
{
    return device.size() <= MaxReadInBytes ? device.size() : 0;
}

qint64 jpegBytes(QIODevice &device, const QSize &own, const QSize &target)
{
    const std::optional<JpegFrame> frame = readJpegFrame(device);
    if (!frame)
        return readInBytes(device) + area(own) * BytesPerPixel + scaledCopyBytes(own, target);
    const QSize size(int(frame->width), int(frame->height));
    const int scale = dctScale(size, target);
    const QSize decoded(int(ceilDiv(frame->width, scale)), int(ceilDiv(frame->height, scale)));
    int maxVertical = 1;
    for (const JpegComponent &component : frame->components)
        maxVertical = std::max(maxVertical, component.vertical);
    // A row of MCUs of coefficients, samples and upsampled colour; at an
    // eighth, the samples may instead be read straight from the scan into
    // a plane a component, which is freed before libjpeg would run.
    const qint64 rowBuffers = frame->width * maxVertical * 8 * frame->components.size() * 4;
    const qint64 working = scale == 8
                               ? std::max(rowBuffers, JpegEighth::WorkingBytes(decoded, int(frame->components.size())))
                               : rowBuffers;
    const qint64 coefficients = frame->multiScan() ? coefficientBytes(*frame) : 0;
    return readInBytes(device) + coefficients + working + area(decoded) * BytesPerPixel +
           scaledCopyBytes(decoded, target);
}

// Qt's GIF reader draws every frame on an image of the logical screen. A
// thumbnail smaller than the picture is averaged straight into its own size
// and costs only the thumbnail decoder's small buffers.
qint64 gifBytes(QIODevice &device, const QSize &own, const QSize &target)
{
    const QByteArray header = readAt(device, 0, 10);
    QSize canvas = own;
    if (!header.isEmpty()) {
        const QSize screen(qFromLittleEndian<quint16>(header.constData() + 6),
                           qFromLittleEndian<quint16>(header.constData() + 8));
        canvas = canvas.expandedTo(screen);
    }
    if (target.isValid() && target != own && target.width() <= own.width() && target.height() <= own.height() &&
        device.size() <= MaxReadInBytes)
        return readInBytes(device) + GifThumbnail::WorkingBytes(canvas, target);
    return area(canvas) * BytesPerPixel + scaledCopyBytes(own, target);
}

// A thumbnail of a BMP our own path reads costs its rows and box sums.
// Otherwise, and for run-length coded ones (a damaged stream goes on to
// Qt's reader), Qt's BMP reader reads one stored row at a time into the
// decoded image, which is then scaled.
qint64 bmpBytes(QIODevice &device, const QSize &own, const QSize &target)
{
    if (target != own) {
        const qint64 headBytes = std::min<qint64>(device.size(), BmpThumbnail::HeadBytes);
        const std::optional<BmpThumbnail::Layout> layout =
            BmpThumbnail::ReadLayout(readAt(device, 0, headBytes), device.size());
        if (layout && layout->size == own && !BmpThumbnail::MayFallBack(*layout))
            return BmpThumbnail::WorkingBytes(*layout, target);
    }
    const QByteArray header = readAt(device, 14, 16);
    qint64 storedRow = 0;
    if (!header.isEmpty()) {
        const bool core = qFromLittleEndian<quint32>(header.constData()) == 12;
        const qint64 width = core ? qFromLittleEndian<quint16>(header.constData() + 4)
                                  : std::abs(qint64(qFromLittleEndian<qint32>(header.constData() + 4)));
        const qint64 bits = qFromLittleEndian<quint16>(header.constData() + (core ? 10 : 14));
        storedRow = ceilDiv(width * bits, 32) * 4;
    }
    return storedRow + area(own) * BytesPerPixel + scaledCopyBytes(own, target);
}

} // namespace

qint64 RasterBytes(QIODevice &device, PictureKind kind, const QSize &own, const QSize &target)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return jpegBytes(device, own, target);
    case PictureKind::Gif:
        return gifBytes(device, own, target);
    case PictureKind::Bmp:
        return bmpBytes(device, own, target);
    default:
        return area(own) * BytesPerPixel + scaledCopyBytes(own, target);
    }
}

std::optional<QSize> JpegFrameSize(QIODevice &device)
{
    const std::optional<JpegFrame> frame = readJpegFrame(device);
    if (!frame)
        return std::nullopt;
    return QSize(int(frame->width), int(frame->height));
}

} // namespace DecodeEstimate
