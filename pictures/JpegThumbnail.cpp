// SPDX-License-Identifier: MIT
#include "pictures/JpegThumbnail.h"

#include "pictures/JpegEighth.h"

#include <QColorSpace>
#include <QSysInfo>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's colour space extensions are needed (JCS_EXT_BGRA, JCS_EXT_ARGB)"
#endif

namespace JpegThumbnail {

namespace {

// The EXIF payload as Qt's reader walks it: a stream whose reads past the
// end give zeros and leave it at the end, and whose skips go no further.
class ExifStream
{
public:
    explicit ExifStream(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    void SetLittleEndian() { m_little = true; }
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    qsizetype At() const { return m_at; }

    quint16 Read16() { return quint16(read(2)); }
    quint32 Read32() { return quint32(read(4)); }

    // Skips `count` bytes and gives how many it skipped: -1 for a negative
    // count (which moves nothing), fewer at the end.
    qint64 Skip(qint64 count)
    {
        if (count < 0)
            return -1;
        const qint64 skipped = std::min<qint64>(count, m_bytes.size() - m_at);
        m_at += qsizetype(skipped);
        return skipped;
    }

private:
    quint64 read(qsizetype width)
    {
        if (m_bytes.size() - m_at < width) {
            m_at = m_bytes.size();
            return 0;
        }
        quint64 value = 0;
        for (qsizetype i = 0; i < width; ++i) {
            const quint64 byte = quint8(m_bytes[m_at + i]);
            value |= m_little ? byte << (8 * i) : byte << (8 * (width - 1 - i));
        }
        m_at += width;
        return value;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_little = false;
};

constexpr quint16 OrientationTag = 0x0112;
constexpr quint16 ShortType = 3;

// The EXIF orientation 1 to 8, 0 when there is none, -1 when the data is
// not EXIF or the tag is not a valid one.
int ExifOrientation(QByteArrayView exif)
{
    static constexpr char Magic[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() < qsizetype(sizeof Magic) || std::memcmp(exif.data(), Magic, sizeof Magic) != 0)
        return -1;
    ExifStream stream(exif.sliced(sizeof Magic));
    const quint16 order = stream.Read16();
    if (order == 0x4949)
        stream.SetLittleEndian();
    else if (order != 0x4d4d)
        return -1;
    if (stream.Read16() != 0x2a)
        return -1;
    quint32 offset = stream.Read32();
    while (!stream.AtEnd()) {
        // Offsets count from the byte-order mark.
        const qint64 skip = qint64(offset) - stream.At();
        if (stream.Skip(skip) != skip)
            return -1;
        for (quint16 entries = stream.Read16(); entries > 0; --entries) {
            const quint16 tag = stream.Read16();
            const quint16 type = stream.Read16();
            const quint32 count = stream.Read32();
            const quint16 value = stream.Read16();
            stream.Read16();
            if (tag == OrientationTag) {
                if (count != 1 || type != ShortType || value < 1 || value > 8)
                    return -1;
                return value;
            }
        }
        offset = stream.Read32();
        if (offset == 0)
            break;
    }
    return 0;
}

QImageIOHandler::Transformations TransformationOf(int orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

// Turns a picture as stored upright: mirrored and flipped first, then turned
// a quarter clockwise, as Qt's reader does.
QImage Upright(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone)
        return image;
    if (turn == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                      turn.testFlag(QImageIOHandler::TransformationFlip));
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// libjpeg leaves a failed call by a long jump back into Guarded.
struct ErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings (a file cut short, extra bytes) are not printed; libjpeg carries
// on as Qt's reader lets it.
void Quiet(j_common_ptr)
{
}

// One decompression, destroyed with its scope.
struct Decompressor
{
    Decompressor()
    {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = Fail;
        error.manager.output_message = Quiet;
    }
    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;

    jpeg_decompress_struct info{};
    ErrorManager error{};
    bool created = false;
};

// Runs libjpeg calls that may fail. The steps hold nothing that needs
// destroying, since a failure jumps over their frames back to here.
template <class Step> bool Guarded(Decompressor &jpeg, const Step &step)
{
    if (setjmp(jpeg.error.jump))
        return false;
    step();
    return true;
}

// The saved segments the picture's look depends on, as Qt's reader takes
// them: every APP1 payload (EXIF) one after another, and the ICC profile
// from the APP2 segments marked as its parts, in the order they come.
struct Segments
{
    QByteArray exif;
    QByteArray iccProfile;
};

constexpr qsizetype IccHeaderBytes = 14; // "ICC_PROFILE", a zero, part number, count
constexpr qsizetype IccShortestPart = 128 + 4 + IccHeaderBytes;

Segments SavedSegments(const jpeg_decompress_struct &info)
{
    Segments segments;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const auto *data = reinterpret_cast<const char *>(marker->data);
        const qsizetype length = qsizetype(marker->data_length);
        if (marker->marker == JPEG_APP0 + 1)
            segments.exif.append(data, length);
        else if (marker->marker == JPEG_APP0 + 2 && length > IccShortestPart &&
                 std::memcmp(data, "ICC_PROFILE", 12) == 0)
            segments.iccProfile.append(data + IccHeaderBytes, length - IccHeaderBytes);
    }
    return segments;
}

// The 32-bit rows of Format_RGB32 in the byte order of this machine.
constexpr J_COLOR_SPACE Rgb32Space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Dots per metre from the JFIF density, as Qt's reader sets them.
void SetDensity(QImage &image, const jpeg_decompress_struct &info)
{
    if (info.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * info.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * info.Y_density / 2.54));
    } else if (info.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * info.X_density));
        image.setDotsPerMeterY(int(100. * info.Y_density));
    }
}

// How the three planes of a colour picture make its colours.
JpegEighth::Colours ColoursOf(const jpeg_decompress_struct &info)
{
    return info.jpeg_color_space == JCS_RGB ? JpegEighth::Colours::Rgb : JpegEighth::Colours::YCbCr;
}

// The eighth-size picture read straight from the first scan, which
// libjpeg's header reading has reached; null when the scan is not one the
// eighth reader takes or not clean.
QImage EighthPicture(const jpeg_decompress_struct &info, JpegEighth::Colours colours)
{
    const std::optional<JpegEighth::Scan> scan = JpegEighth::ScanOf(info);
    if (!scan)
        return {};
    const QByteArrayView data(info.src->next_input_byte, qsizetype(info.src->bytes_in_buffer));
    const std::optional<std::vector<JpegEighth::Plane>> planes = JpegEighth::Decode(data, *scan);
    return planes ? JpegEighth::Picture(*scan, *planes, colours) : QImage();
}

// libjpeg's decode at its chosen scale into `image`.
bool LibjpegDecode(Decompressor &jpeg, bool grey, QImage &image)
{
    jpeg_decompress_struct &info = jpeg.info;
    image = QImage(int(info.output_width), int(info.output_height),
                   grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    return Guarded(jpeg, [&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.scanLine(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
}

} // namespace

QImageIOHandler::Transformations ExifTransformation(QByteArrayView exif)
{
    return exif.isEmpty() ? QImageIOHandler::TransformationNone : TransformationOf(ExifOrientation(exif));
}

Result Decode(QByteArrayView bytes, const TargetFor &targetFor)
{
    if (bytes.size() < 2 || quint64(bytes.size()) > ULONG_MAX)
        return {};
    Decompressor jpeg;
    jpeg_decompress_struct &info = jpeg.info;
    const bool header = Guarded(jpeg, [&] {
        jpeg_create_decompress(&info);
        jpeg.created = true;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&info, TRUE);
    });
    if (!header || info.data_precision != 8)
        return {};
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour =
        info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
    const QSize stored(int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                       int(std::min<JDIMENSION>(info.image_height, INT_MAX)));
    if ((!grey && !colour) || stored.isEmpty())
        return {};

    // The size wanted, in the picture's stored orientation.
    const Segments segments = SavedSegments(info);
    const QImageIOHandler::Transformations turn = ExifTransformation(segments.exif);
    const bool turned = turn.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize own = turned ? stored.transposed() : stored;
    const QSize target = targetFor(own);
    if (target.isEmpty() || target.width() > own.width() || target.height() > own.height())
        return {};
    const QSize storedTarget = turned ? target.transposed() : target;

    // libjpeg's M/8 scale closest above the target, chosen as Qt's reader
    // chooses it.
    const double factor =
        std::min(double(stored.width()) / storedTarget.width(), double(stored.height()) / storedTarget.height());
    info.scale_num = unsigned(std::clamp(int(std::ceil(8 / factor)), 1, 8));
    info.scale_denom = 8;
    info.out_color_space = grey ? JCS_GRAYSCALE : Rgb32Space;
    if (!Guarded(jpeg, [&] { jpeg_calc_output_dimensions(&info); }))
        return {};
    // At an eighth a block gives one sample (or 2 x 2 of colour at half
    // sampling) from a few of its coefficients: a clean baseline scan is read
    // straight for those, anything else by libjpeg.
    QImage image;
    if (info.scale_num == 1)
        image = EighthPicture(info, grey ? JpegEighth::Colours::Grey : ColoursOf(info));
    if (image.isNull() && !LibjpegDecode(jpeg, grey, image))
        return {};
    SetDensity(image, info);
    if (image.size() != storedTarget)
        image = image.scaled(storedTarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!segments.iccProfile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(segments.iccProfile));
    return Result{Status::Decoded, Upright(std::move(image), turn), own};
}

} // namespace JpegThumbnail
