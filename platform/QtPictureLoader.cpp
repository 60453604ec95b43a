/*
 * Both loads go through read, which decodes with QImageReader and fills a Picture; Load passes an
 * invalid QSize, which turns scaling off, and LoadThumbnail passes its box.
 */
#include "platform/QtPictureLoader.h"

#include <QImageReader>
#include <cmath>

namespace {

QSize himetricOf(const QSize &px)
{
    // Takes 96 pixels as an inch of 2540 units, so 100 pixels give 2646.
    return QSize(int(std::lround(px.width() * 2540.0 / 96.0)), int(std::lround(px.height() * 2540.0 / 96.0)));
}

std::optional<Picture> read(const QString &path, const QSize &boxPx, QString *why)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    // Only ever shrinks: 400 x 200 in a 100 x 100 box is read at 100 x 50.
    if (own.isValid() && boxPx.isValid() && (own.width() > boxPx.width() || own.height() > boxPx.height()))
        reader.setScaledSize(own.scaled(boxPx, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return std::nullopt;
    }
    Picture picture;
    // The unscaled size, or the decoded one when the reader cannot tell it beforehand.
    picture.pixelSize = own.isValid() ? own : image.size();
    picture.sizeHimetric = himetricOf(picture.pixelSize);
    picture.format = QString::fromLatin1(reader.format()).toUpper();
    picture.image = std::move(image);
    return picture;
}

} // namespace

std::optional<Picture> QtPictureLoader::Load(const QString &path, QString *why)
{
    return read(path, QSize(), why);
}

std::optional<Picture> QtPictureLoader::LoadThumbnail(const QString &path, const QSize &boxPx, QString *why)
{
    return read(path, boxPx, why);
}

void QtPictureLoader::PrefetchThumbnails(const QStringList &, const QSize &)
{
}
