// SPDX-License-Identifier: MIT
#include "pictures/PictureDecoder.h"

#include "metafile/Metafile.h"
#include "pictures/BmpThumbnail.h"
#include "pictures/DecodeEstimate.h"
#include "pictures/GifThumbnail.h"
#include "pictures/IconDirectory.h"
#include "pictures/JpegThumbnail.h"
#include "pictures/PictureKind.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace PictureDecoder {
namespace {

constexpr int AllocationLimitMb = int(MaxDecodedBytes / (1024 * 1024));

std::optional<Picture> refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

QSize himetricOf(const QSize &px)
{
    return QSize(int(std::lround(px.width() * 2540.0 / 96.0)), int(std::lround(px.height() * 2540.0 / 96.0)));
}

QString tooLarge(const QSize &px)
{
    return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(px.width()).arg(px.height());
}

// Why a picture of this size is not decoded; empty when it may be.
QString sizeProblem(const QSize &px)
{
    if (px.isEmpty())
        return QStringLiteral("the picture has no pixels (%1 x %2)").arg(px.width()).arg(px.height());
    if (px.width() > MaxSide || px.height() > MaxSide || qint64(px.width()) * px.height() * 4 > MaxDecodedBytes)
        return tooLarge(px);
    return {};
}

// Why decoding needs more memory than one decode may take; empty when it
// does not.
QString memoryProblem(qint64 workingBytes, const QSize &px)
{
    return workingBytes > DecodeEstimate::MaxWorkingBytes ? tooLarge(px) : QString();
}

QByteArray qtFormatOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bmp:
        return "bmp";
    case PictureKind::Ico:
    case PictureKind::Cur:
        return "ico";
    case PictureKind::Gif:
        return "gif";
    case PictureKind::Jpeg:
        return "jpeg";
    default:
        return {};
    }
}

// The reason a reader gives, when it gives one.
QString withReaderReason(const QString &what, const QImageReader &reader)
{
    if (reader.error() == QImageReader::UnknownError)
        return what;
    return QStringLiteral("%1 (%2)").arg(what, reader.errorString());
}

// A raster picture of `own` pixels of `kind`, shown as `image`.
Picture rasterPicture(PictureKind kind, const QSize &own, QImage image)
{
    Picture picture;
    picture.pixelSize = own;
    picture.sizeHimetric = himetricOf(own);
    picture.format = PictureKindName(kind);
    picture.image = std::move(image);
    return picture;
}

QImage fitted(QImage image, const QSize &target)
{
    if (image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The size the reader states. Qt's BMP reader gives a top-down bitmap's
// height as negative.
QSize statedSize(const QImageReader &reader, PictureKind kind)
{
    const QSize stated = reader.size();
    if (kind == PictureKind::Bmp && stated.height() < 0 && stated.height() > -MaxSide)
        return QSize(stated.width(), -stated.height());
    return stated;
}

// Decodes image `index` from `device` with Qt's reader for `kind`. Readers
// that can decode at a smaller size (JPEG by DCT scaling) are asked for the
// fitted size; the others decode whole and are scaled once.
std::optional<Picture> readRaster(QIODevice &device, PictureKind kind, int index, const QSize &boxPx, QString *why)
{
    QImageReader reader(&device, qtFormatOf(kind));
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(AllocationLimitMb);
    // A JPEG's EXIF orientation is applied after decoding, so the picture
    // shows upright; its sizes are those of the upright picture.
    reader.setAutoTransform(kind == PictureKind::Jpeg);
    if (index > 0 && !reader.jumpToImage(index))
        return refuse(why, QStringLiteral("cannot find image %1 in the file").arg(index));
    const bool turned =
        reader.autoTransform() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = statedSize(reader, kind);
    if (!stored.isValid())
        return refuse(why, withReaderReason(QStringLiteral("unreadable picture header"), reader));
    if (const QString problem = sizeProblem(stored); !problem.isEmpty())
        return refuse(why, problem);
    const QSize own = turned ? stored.transposed() : stored;

    const QSize target = boxPx.isValid() ? FitWithin(own, boxPx) : own;
    if (const QString problem = memoryProblem(DecodeEstimate::RasterBytes(device, kind, own, target), own);
        !problem.isEmpty())
        return refuse(why, problem);
    const bool scaledRead = target != own && reader.supportsOption(QImageIOHandler::ScaledSize);
    // The reader scales the picture as stored, before turning it.
    if (scaledRead)
        reader.setScaledSize(turned ? target.transposed() : target);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(why, withReaderReason(QStringLiteral("cannot decode the picture"), reader));

    // A reader's header may disagree with the pixels it delivers (an icon's
    // directory entry and its bitmap); the decoded size wins when we have it.
    const QSize decoded = scaledRead ? own : image.size();
    if (const QString problem = sizeProblem(decoded); !problem.isEmpty())
        return refuse(why, problem);
    return rasterPicture(kind, decoded,
                         fitted(std::move(image), boxPx.isValid() ? FitWithin(decoded, boxPx) : decoded));
}

// A BMP thumbnail is averaged straight from the file's rows to the fitted
// size, so the whole picture is never decoded; a header that path does not
// read, or a picture that already fits the box, goes to Qt's reader.
std::optional<Picture> readBmp(QFile &file, const QSize &boxPx, QString *why)
{
    if (boxPx.isValid()) {
        QSize own;
        const BmpThumbnail::Result result =
            BmpThumbnail::DecodeFile(file, [&own, &boxPx](const BmpThumbnail::Layout &layout) {
                own = layout.size;
                const QSize target = FitWithin(own, boxPx);
                // A thumbnail is shown only of what the picture window can open.
                const bool ours = BmpThumbnail::QtReadsHeader(layout) && sizeProblem(own).isEmpty();
                return ours && target != own ? target : QSize();
            });
        if (result.status == BmpThumbnail::Status::Refused)
            return refuse(why, result.why);
        if (result.status == BmpThumbnail::Status::Decoded)
            return rasterPicture(PictureKind::Bmp, own, result.image);
    }
    return readRaster(file, PictureKind::Bmp, 0, boxPx, why);
}

std::optional<QByteArray> readWhole(QFile &file, QString *why)
{
    if (file.size() > MaxInMemoryFileBytes) {
        refuse(why, QStringLiteral("the file is too large (%1 bytes)").arg(file.size()));
        return std::nullopt;
    }
    if (!file.seek(0)) {
        refuse(why, QStringLiteral("cannot read the file (%1)").arg(file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        refuse(why, QStringLiteral("cannot read the file (%1)").arg(file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

// The whole file's bytes, read in; none when the file is larger than a
// read-in may be, cannot be read or changed its size meanwhile, and the
// caller reads from the file instead. A copy rather than a memory map: a file
// another program truncates while it is read gives a short read here, where
// a mapping would fault and end the program.
std::optional<QByteArray> readIn(QFile &file)
{
    if (file.size() > DecodeEstimate::MaxReadInBytes || !file.seek(0))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    const bool whole = bytes.size() == file.size();
    file.seek(0);
    if (!whole)
        return std::nullopt;
    return bytes;
}

// A JPEG is read into memory: libjpeg then takes the file in one piece and
// stays on its fast Huffman path, which reading 4 kB at a time keeps it off.
// (A read costs less than a map here: the map's page faults and the unmap's
// flushes on every core outweigh the copy when all threads decode at once.)
// A thumbnail is decoded by libjpeg straight to its scale (JpegThumbnail);
// the whole picture, and what that path leaves, go to Qt's reader.
std::optional<Picture> readJpeg(QFile &file, const QSize &boxPx, QString *why)
{
    const std::optional<QByteArray> bytes = readIn(file);
    if (bytes && boxPx.isValid()) {
        const JpegThumbnail::Result result = JpegThumbnail::Decode(*bytes, [&](const QSize &own) {
            const QSize target = FitWithin(own, boxPx);
            // What Qt's reader would refuse is left to it, for its own reason.
            const bool ours =
                sizeProblem(own).isEmpty() &&
                memoryProblem(DecodeEstimate::RasterBytes(file, PictureKind::Jpeg, own, target), own).isEmpty();
            return ours && target != own ? target : QSize();
        });
        if (result.status == JpegThumbnail::Status::Decoded)
            return rasterPicture(PictureKind::Jpeg, result.own, result.image);
    }
    if (!bytes)
        return readRaster(file, PictureKind::Jpeg, 0, boxPx, why);
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    return readRaster(buffer, PictureKind::Jpeg, 0, boxPx, why);
}

// A GIF thumbnail is averaged straight from the decoded rows to the fitted
// size (GifThumbnail), never building the full-size frame. A picture that
// fits the box, and anything the thumbnail decoder cannot size, takes Qt's
// reader, which refuses or reads it as the whole picture does.
std::optional<Picture> readGifThumbnail(QFile &file, const QSize &boxPx, QString *why)
{
    const std::optional<QByteArray> bytes = readIn(file);
    if (!bytes)
        return readRaster(file, PictureKind::Gif, 0, boxPx, why);
    const std::optional<QSize> canvas = GifThumbnail::CanvasSize(*bytes);
    const QSize target = canvas ? FitWithin(*canvas, boxPx) : QSize();
    if (!canvas || !sizeProblem(*canvas).isEmpty() || target == *canvas)
        return readRaster(file, PictureKind::Gif, 0, boxPx, why);
    if (const QString problem =
            memoryProblem(DecodeEstimate::RasterBytes(file, PictureKind::Gif, *canvas, target), *canvas);
        !problem.isEmpty())
        return refuse(why, problem);
    QString reason;
    QImage image = GifThumbnail::Decode(*bytes, target, &reason);
    if (image.isNull())
        return refuse(why, QStringLiteral("cannot decode the picture (%1)").arg(reason));
    return rasterPicture(PictureKind::Gif, *canvas, std::move(image));
}

// Icons and cursors: the image Windows would pick. What Qt's icon reader
// refuses is read once more from a repaired copy (a cursor marked as an icon,
// the entry's size taken from its bitmap).
std::optional<Picture> readIcon(QFile &file, PictureKind kind, const QSize &boxPx, QString *why)
{
    const int index = IconDirectory::PreferredImage(file.peek(IconDirectory::MaxBytes));
    if (std::optional<Picture> picture = readRaster(file, kind, index, boxPx, why))
        return picture;
    std::optional<QByteArray> bytes = readWhole(file, why);
    if (!bytes)
        return std::nullopt;
    const QByteArray repaired = IconDirectory::Repaired(*bytes, index);
    if (repaired == *bytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(repaired);
    buffer.open(QIODevice::ReadOnly);
    return readRaster(buffer, kind, index, boxPx, why);
}

std::optional<Picture> readMetafile(QFile &file, const QSize &boxPx, QString *why, LargeMetafile large)
{
    std::optional<QByteArray> bytes = readWhole(file, why);
    if (!bytes)
        return std::nullopt;
    QString playerWhy;
    const std::optional<metafile::Info> info = metafile::Probe(*bytes, &playerWhy);
    if (!info)
        return refuse(why, playerWhy.isEmpty() ? QStringLiteral("not a metafile that can be played") : playerWhy);
    // A metafile is drawn at the size asked for, so only that raster is
    // bounded: a large drawing still gives its thumbnail.
    const QSize target = boxPx.isValid() ? FitWithin(info->naturalPixels, boxPx) : info->naturalPixels;
    const QString problem = sizeProblem(target);
    const bool oneImage = problem.isEmpty() && metafile::FitsOneImage(target);
    // Too large for one image but not empty: a view may draw it in parts.
    const bool inParts = !oneImage && !target.isEmpty() && large == LargeMetafile::PlayInParts;
    if (!problem.isEmpty() && !inParts)
        return refuse(why, problem);
    Picture picture;
    if (!inParts) {
        picture.image = metafile::Render(*bytes, target, &playerWhy);
        if (picture.image.isNull())
            return refuse(why, playerWhy.isEmpty() ? QStringLiteral("the metafile cannot be drawn") : playerWhy);
    }
    picture.pixelSize = info->naturalPixels;
    picture.sizeHimetric = info->sizeHimetric;
    picture.format = PictureKindName(info->kind == metafile::Kind::Emf ? PictureKind::Emf : PictureKind::Wmf);
    picture.metafileBytes = std::move(*bytes);
    return picture;
}

} // namespace

qint64 ThumbnailWorkingBytes(const QString &path, const QSize &boxPx)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const PictureKind kind = DetectPictureKind(file.peek(PictureKindHeadBytes));
    switch (kind) {
    case PictureKind::Unknown:
        return 0;
    case PictureKind::Wmf:
    case PictureKind::Emf:
        return std::min(file.size(), MaxInMemoryFileBytes) + qint64(boxPx.width()) * boxPx.height() * 4;
    case PictureKind::Jpeg:
        // The frame header states the size without a reader, whose making
        // costs more than the walk to it.
        if (const std::optional<QSize> own = DecodeEstimate::JpegFrameSize(file)) {
            if (!own->isValid() || !sizeProblem(*own).isEmpty())
                return 0;
            return DecodeEstimate::RasterBytes(file, kind, *own, FitWithin(*own, boxPx));
        }
        break;
    default:
        break;
    }
    QImageReader reader(&file, qtFormatOf(kind));
    reader.setAutoDetectImageFormat(false);
    if (kind == PictureKind::Ico || kind == PictureKind::Cur) {
        const int index = IconDirectory::PreferredImage(file.peek(IconDirectory::MaxBytes));
        if (index > 0 && !reader.jumpToImage(index))
            return 0;
    }
    const QSize own = statedSize(reader, kind);
    if (!own.isValid() || !sizeProblem(own).isEmpty())
        return 0;
    const qint64 bytes = DecodeEstimate::RasterBytes(file, kind, own, FitWithin(own, boxPx));
    return bytes > DecodeEstimate::MaxWorkingBytes ? 0 : bytes;
}

std::optional<Picture> Decode(const QString &path, const QSize &boxPx, QString *why, LargeMetafile large)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(why, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return refuse(why, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(why, QStringLiteral("cannot open the file (%1)").arg(file.errorString()));
    if (file.size() == 0)
        return refuse(why, QStringLiteral("the file is empty"));

    const PictureKind kind = DetectPictureKind(file.peek(PictureKindHeadBytes));
    switch (kind) {
    case PictureKind::Unknown:
        return refuse(why, QStringLiteral("not a picture file of a known kind"));
    case PictureKind::Wmf:
    case PictureKind::Emf:
        return readMetafile(file, boxPx, why, large);
    case PictureKind::Ico:
    case PictureKind::Cur:
        return readIcon(file, kind, boxPx, why);
    case PictureKind::Bmp:
        return readBmp(file, boxPx, why);
    case PictureKind::Jpeg:
        return readJpeg(file, boxPx, why);
    case PictureKind::Gif:
        if (boxPx.isValid())
            return readGifThumbnail(file, boxPx, why);
        return readRaster(file, kind, 0, boxPx, why);
    default:
        return readRaster(file, kind, 0, boxPx, why);
    }
}

QImage PlayPart(const Picture &picture, const QRect &part)
{
    if (!picture.isMetafile() || part.isEmpty())
        return {};
    return metafile::RenderPart(picture.metafileBytes, picture.pixelSize, part);
}

} // namespace PictureDecoder
