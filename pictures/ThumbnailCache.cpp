// SPDX-License-Identifier: MIT
#include "pictures/ThumbnailCache.h"

#include "pictures/PictureDecoder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>

namespace {

// Keeps decoded thumbnails and decoding failures as PNG files whose text fields tell which file,
// and which state of it, they belong to. Thumbnail asks Find first and goes to DecodeAndStore on a
// miss; for a covered box that decodes at NormalSide, stores the result and only then scales it to
// the box asked for. Storing and finding both take the file name from UriOf and the state from
// stampOf, so a change to either turns old entries into misses. A failed write is dropped silently
// and costs only another decode.
constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QString KeyUri = QStringLiteral("Thumb::URI");
const QString KeyMTime = QStringLiteral("Thumb::MTime");
const QString KeySize = QStringLiteral("Thumb::Size");
const QString KeyWidth = QStringLiteral("Thumb::Image::Width");
const QString KeyHeight = QStringLiteral("Thumb::Image::Height");
const QString KeyHimetric = QStringLiteral("X-KIVO::Himetric");
const QString KeyFormat = QStringLiteral("X-KIVO::Format");
const QString KeyWhy = QStringLiteral("X-KIVO::Why");

using FileStamp = ThumbnailCache::FileStamp;

// "2540x1270" and back; nothing unless both sides are positive.
QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<QSize> sizeFrom(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool wOk = false;
    bool hOk = false;
    const QSize size(parts[0].toInt(&wOk), parts[1].toInt(&hOk));
    if (!wOk || !hOk || size.isEmpty())
        return std::nullopt;
    return size;
}

// The PNG at `file` when it is an entry for this URI and this state of the
// file; a null image otherwise, damaged files included.
QImage validEntry(const QString &file, const QByteArray &uri, const FileStamp &stamp)
{
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    const QSize stated = reader.size();
    // The header's size is checked before read(), so an oversized image is turned away without
    // decoding its pixels.
    if (!stated.isValid() || stated.width() > ThumbnailCache::NormalSide ||
        stated.height() > ThumbnailCache::NormalSide)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.text(KeyUri).toUtf8() != uri || image.text(KeyMTime) != stamp.mtime)
        return {};
    // The size field is optional: an entry without it is accepted on URI and time alone, but one
    // that is there must match.
    const QString size = image.text(KeySize);
    if (!size.isEmpty() && size != stamp.size)
        return {};
    return image;
}

// The picture a cached thumbnail stands for, fitted within `boxPx`; nothing
// when the entry lacks the sizes only our own entries carry.
std::optional<Picture> pictureFrom(const QImage &image, const QSize &boxPx)
{
    // Missing fields join to a bare "x", whose empty parts fail in sizeFrom.
    const std::optional<QSize> own = sizeFrom(image.text(KeyWidth) + QLatin1Char('x') + image.text(KeyHeight));
    const std::optional<QSize> himetric = sizeFrom(image.text(KeyHimetric));
    const QString format = image.text(KeyFormat);
    if (!own || !himetric || format.isEmpty())
        return std::nullopt;
    Picture picture;
    picture.pixelSize = *own;
    picture.sizeHimetric = *himetric;
    picture.format = format;
    const QSize target = PictureDecoder::FitWithin(*own, boxPx);
    picture.image =
        image.size() == target ? image : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// Makes `folder` (mode 0700) and its parents as needed.
bool makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    // The recursion climbs until it meets a folder that exists, then the missing levels are
    // created on the way back down.
    if (!makeFolder(info.absolutePath()))
        return false;
    // mkdir also fails when another thread or process made the folder in between; the second look
    // counts that as success.
    return QDir().mkdir(folder, OwnerOnlyFolder) || QFileInfo(folder).isDir();
}

// Writes `image` to `file` through a temporary file in the same folder and a
// rename, so a reader never sees a half-written entry; mode 0600.
void writeAtomically(const QImage &image, const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!makeFolder(folder))
        return;
    QTemporaryFile temporary(folder + QStringLiteral("/kivo-XXXXXX.png"));
    // On an early return from here on, the temporary's destructor deletes the file, so no partial
    // one stays behind.
    if (!temporary.open() || !temporary.setPermissions(OwnerOnlyFile))
        return;
    QImageWriter writer(&temporary, "png");
    if (!writer.write(image) || !temporary.flush())
        return;
    temporary.close();
    // std::rename replaces an existing entry on POSIX systems, where QFile::rename would refuse to
    // overwrite one.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(file).constData()) == 0)
        temporary.setAutoRemove(false);
}

QImage withStamp(QImage image, const QByteArray &uri, const FileStamp &stamp)
{
    image.setText(KeyUri, QString::fromUtf8(uri));
    image.setText(KeyMTime, stamp.mtime);
    image.setText(KeySize, stamp.size);
    return image;
}

QImage thumbnailEntry(const Picture &picture, const QByteArray &uri, const FileStamp &stamp)
{
    QImage image = withStamp(picture.image.convertToFormat(QImage::Format_ARGB32), uri, stamp);
    image.setText(KeyWidth, QString::number(picture.pixelSize.width()));
    image.setText(KeyHeight, QString::number(picture.pixelSize.height()));
    image.setText(KeyHimetric, sizeText(picture.sizeHimetric));
    image.setText(KeyFormat, picture.format);
    return image;
}

// The standard's failure entry: a 1 × 1 transparent PNG with the same
// attributes, and the reason for our own use.
QImage failureEntry(const QString &why, const QByteArray &uri, const FileStamp &stamp)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image = withStamp(std::move(image), uri, stamp);
    image.setText(KeyWhy, why);
    return image;
}

QString entryName(const QString &path)
{
    // An MD5 hash gives 32 hex digits whatever the path's length. validEntry still compares the
    // full URI, so a clash of names is a miss, not a wrong picture.
    return QString::fromLatin1(QCryptographicHash::hash(ThumbnailCache::UriOf(path), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

} // namespace

ThumbnailCache::ThumbnailCache(QString root)
    : m_root(std::move(root))
{
}

std::optional<ThumbnailCache::FileStamp> ThumbnailCache::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QDateTime modified = info.fileTime(QFileDevice::FileModificationTime);
    if (!modified.isValid())
        return std::nullopt;
    // Whole seconds, kept as text for comparison with the PNG's fields. The byte count tells apart
    // two versions written within one second when their lengths differ.
    return FileStamp{QString::number(modified.toSecsSinceEpoch()), QString::number(info.size())};
}

ThumbnailCache ThumbnailCache::ForUser()
{
    return ThumbnailCache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                          QStringLiteral("/thumbnails"));
}

QByteArray ThumbnailCache::UriOf(const QString &path)
{
    // Made absolute so that a relative and an absolute path to a file share one entry; symbolic
    // links are not resolved and get entries of their own.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString ThumbnailCache::ThumbnailPath(const QString &path) const
{
    return m_root + QStringLiteral("/normal/") + entryName(path);
}

QString ThumbnailCache::FailurePath(const QString &path) const
{
    // The version in the folder name makes another version of the program try the failed files
    // afresh.
    return m_root + QStringLiteral("/fail/kivo-" KIVO_VERSION "/") + entryName(path);
}

QSize ThumbnailCache::DecodeBox(const QSize &boxPx) const
{
    const bool fits = boxPx.width() <= NormalSide && boxPx.height() <= NormalSide;
    return Enabled() && fits ? QSize(NormalSide, NormalSide) : boxPx;
}

bool ThumbnailCache::covers(const QString &path, const QSize &boxPx) const
{
    // The standard keeps thumbnails of the cache's own files out of it.
    const bool inCache = QFileInfo(path).absoluteFilePath().startsWith(m_root + QLatin1Char('/'));
    // DecodeBox hands back a box with a side above NormalSide unchanged, so such a box is decoded
    // directly and not stored.
    return Enabled() && DecodeBox(boxPx) != boxPx && !inCache;
}

std::optional<ThumbnailCache::Hit> ThumbnailCache::Find(const QString &path, const QSize &boxPx) const
{
    if (!covers(path, boxPx))
        return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return std::nullopt;
    const QByteArray uri = UriOf(path);
    if (const QImage entry = validEntry(ThumbnailPath(path), uri, *stamp); !entry.isNull()) {
        // An entry without our own fields gives no picture here; the search goes on, and a miss
        // leads to a decode whose result can replace the entry.
        if (std::optional<Picture> picture = pictureFrom(entry, boxPx))
            return Hit{std::move(picture), {}};
    }
    // A hit without a picture: Thumbnail returns it as a known failure and does not decode the
    // unchanged file again.
    if (const QImage failure = validEntry(FailurePath(path), uri, *stamp); !failure.isNull())
        return Hit{std::nullopt, failure.text(KeyWhy)};
    return std::nullopt;
}

std::optional<Picture> ThumbnailCache::DecodeAndStore(const QString &path, const QSize &boxPx, QString *why) const
{
    if (!covers(path, boxPx))
        return PictureDecoder::Decode(path, boxPx, why);
    // Stamped before decoding, so a file changed meanwhile is not taken for
    // what was decoded.
    const std::optional<FileStamp> stamp = stampOf(path);
    // Kept locally because the failure entry needs the reason even when the caller passes no why.
    QString reason;
    std::optional<Picture> picture = PictureDecoder::Decode(path, DecodeBox(boxPx), &reason);
    if (stamp)
        store(path, *stamp, picture, reason);
    if (!picture) {
        if (why)
            *why = reason;
        return std::nullopt;
    }
    // Scaled after store, so the entry keeps the larger image and can serve other boxes within
    // NormalSide.
    const QSize target = PictureDecoder::FitWithin(picture->pixelSize, boxPx);
    if (picture->image.size() != target)
        picture->image = picture->image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

std::optional<Picture> ThumbnailCache::Thumbnail(const QString &path, const QSize &boxPx, QString *why) const
{
    if (std::optional<Hit> hit = Find(path, boxPx)) {
        if (why && !hit->picture)
            *why = hit->why;
        return std::move(hit->picture);
    }
    return DecodeAndStore(path, boxPx, why);
}

void ThumbnailCache::store(const QString &path, const FileStamp &stamp, const std::optional<Picture> &picture,
                           const QString &why) const
{
    // A file that cannot be read now (gone, no permission) may be readable
    // later: only a decoding of a readable file is a lasting failure.
    if (!QFileInfo(path).isReadable())
        return;
    const QByteArray uri = UriOf(path);
    // A success does not delete an older failure entry: Find looks at the thumbnail first, and an
    // outdated stamp rejects the failure.
    if (picture)
        writeAtomically(thumbnailEntry(*picture, uri, stamp), ThumbnailPath(path));
    else
        writeAtomically(failureEntry(why, uri, stamp), FailurePath(path));
}
