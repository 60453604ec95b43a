// SPDX-License-Identifier: MIT
#include "PageFiles.h"

#include "BenchSupport.h"
#include "IndexedWriters.h"
#include "TextMetafiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>

namespace PageFiles {

namespace {

// Per type: its name on the command line and as a folder, its files'
// ending, and what its files hold ("%1" is the photographs' size).
struct KindInfo
{
    Kind kind;
    const char *name;
    const char *extension;
    const char *description;
};

constexpr KindInfo Kinds[] = {
    {Kind::Jpeg, "jpeg", "jpg", "JPEG photographs of %1, quality 90"},
    {Kind::Bmp24, "bmp24", "bmp", "24-bit bitmaps of %1"},
    {Kind::Bmp8, "bmp8", "bmp", "8-bit bitmaps of %1, 256 colours"},
    {Kind::Rle8, "rle8", "bmp", "RLE8 bitmaps of %1, 256 colours"},
    {Kind::Gif, "gif", "gif", "GIFs of %1, 256 colours"},
    {Kind::Wmf, "wmf", "wmf", "Windows metafiles with text"},
    {Kind::Emf, "emf", "emf", "enhanced metafiles with text"},
};

// The search result is dereferenced unchecked, which holds as long as each enumerator of Kind has
// a row in Kinds; a new kind has to be added to both.
const KindInfo &infoOf(Kind kind)
{
    return *std::find_if(std::begin(Kinds), std::end(Kinds),
                         [kind](const KindInfo &info) { return info.kind == kind; });
}

QString extension(Kind kind)
{
    return QString::fromLatin1(infoOf(kind).extension);
}

// Written whole or not at all, so that an interrupted run leaves no half
// file for the next run to reuse.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile collects the bytes in a temporary file that takes the final name only in commit().
    // If the open or the write fails, && skips the commit and the path stays as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The image writer streams into the QSaveFile, so a failed encode is not committed either. A
// quality of -1 leaves the choice to Qt.
bool saveImage(const QString &path, const QImage &image, const char *format, int quality = -1)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, format, quality) && file.commit();
}

// Writes the files of slot `seed` that are still missing.
bool generateSlot(const QString &root, const QList<Kind> &kinds, int seed)
{
    // The missing kinds are settled first, so that a slot whose files all exist costs a few file
    // checks and no painting.
    QList<Kind> missing;
    for (const Kind kind : kinds) {
        if (!QFileInfo::exists(Paths(root, kind)[seed]))
            missing.append(kind);
    }
    bool written = true;
    QImage photo;
    QImage indexed;
    for (const Kind kind : missing) {
        const QString path = Paths(root, kind)[seed];
        // photo and indexed start null and are filled on first need, so a slot is painted and
        // quantized at most once however many kinds want it, and metafiles alone cause no
        // painting.
        if (!IsMetafile(kind) && photo.isNull())
            photo = Photo(seed);
        if ((kind == Kind::Bmp8 || kind == Kind::Rle8 || kind == Kind::Gif) && indexed.isNull())
            indexed = Quantize(photo);
        switch (kind) {
        case Kind::Jpeg:
            // &= does not short-circuit: after one failure the remaining kinds are still tried,
            // and the slot then reports false.
            written &= saveImage(path, photo, "JPEG", 90);
            break;
        case Kind::Bmp24:
            // Qt writes a 32-bit image as a 24-bit bitmap.
            written &= saveImage(path, photo, "BMP");
            break;
        case Kind::Bmp8:
            // Qt writes an indexed image of more than 16 colours as an 8-bit bitmap.
            written &= saveImage(path, indexed, "BMP");
            break;
        case Kind::Rle8:
            written &= writeFile(path, IndexedWriters::Rle8Bmp(indexed));
            break;
        case Kind::Gif:
            written &= writeFile(path, IndexedWriters::Gif(indexed));
            break;
        case Kind::Wmf:
            written &= writeFile(path, TextMetafiles::Wmf(seed));
            break;
        case Kind::Emf:
            written &= writeFile(path, TextMetafiles::Emf(seed));
            break;
        }
    }
    return written;
}

} // namespace

QList<Kind> AllKinds()
{
    QList<Kind> kinds;
    for (const KindInfo &info : Kinds)
        kinds.append(info.kind);
    return kinds;
}

QString Name(Kind kind)
{
    return QString::fromLatin1(infoOf(kind).name);
}

std::optional<Kind> FromName(const QString &name)
{
    for (const KindInfo &info : Kinds) {
        if (QLatin1String(info.name) == name)
            return info.kind;
    }
    return std::nullopt;
}

bool IsMetafile(Kind kind)
{
    return kind == Kind::Wmf || kind == Kind::Emf;
}

QString Description(Kind kind)
{
    const QString size = QStringLiteral("%1x%2").arg(PhotoSize.width()).arg(PhotoSize.height());
    const QString description = QString::fromLatin1(infoOf(kind).description);
    return description.contains(QLatin1String("%1")) ? description.arg(size) : description;
}

QString Folder(const QString &root, Kind kind)
{
    return QDir(root).filePath(Name(kind));
}

QStringList Paths(const QString &root, Kind kind)
{
    // The names run from picture00 to picture23, and generateSlot() uses its seed as the index
    // into this list, so the order must stay. Three kinds share the ending bmp and are kept apart
    // only by their folders.
    const QDir folder(Folder(root, kind));
    QStringList paths;
    for (int i = 0; i < Slots; ++i)
        paths.append(
            folder.filePath(QStringLiteral("picture%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(extension(kind))));
    return paths;
}

bool Generate(const QString &root, const QList<Kind> &kinds)
{
    // QSaveFile does not create directories, so the folders must exist before the slots are
    // written.
    for (const Kind kind : kinds) {
        if (!QDir().mkpath(Folder(root, kind)))
            return false;
    }
    QList<int> seeds;
    for (int i = 0; i < Slots; ++i)
        seeds.append(i);
    std::atomic<int> failures = 0;
    // Each seed is one slot with paths of its own, so the pool threads share only the failure
    // counter, which is atomic. blockingMap() returns after the last slot, which keeps the
    // captured references valid.
    QtConcurrent::blockingMap(seeds, [&](int seed) {
        if (!generateSlot(root, kinds, seed))
            ++failures;
    });
    return failures == 0;
}

QImage Photo(int seed)
{
    QImage image(PhotoSize, QImage::Format_RGB32);
    // The shapes below take their positions, sizes and colours from this generator in sequence, so
    // an added or moved draw changes the rest of the picture.
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, PhotoSize.height());
    // fromHsv() takes hues from 0 to 359, hence the remainder: seed 23 gives 851 % 360 = 131.
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 90, 235));
    sky.setColorAt(0.55, QColor::fromHsv((seed * 37 + 40) % 360, 60, 200));
    sky.setColorAt(1, QColor::fromHsv((seed * 37 + 160) % 360, 140, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        const QPointF centre(random.bounded(PhotoSize.width()), random.bounded(PhotoSize.height()));
        const double radius = 60 + random.bounded(700);
        QRadialGradient light(centre, radius);
        light.setColorAt(0, QColor::fromHsv(random.bounded(360), 80 + random.bounded(170), 255, 220));
        light.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 60, 200));
        painter.setBrush(light);
        painter.setPen(QPen(QColor(20, 20, 20, 160), 3 + random.bounded(12)));
        if (i % 3 == 0)
            painter.drawRect(QRectF(centre, QSizeF(radius * 1.6, radius)));
        else
            painter.drawEllipse(centre, radius, radius * 0.7);
    }
    // The painter has to be finished before the noise is written directly into the pixel rows.
    painter.end();
    BenchSupport::AddSensorNoise(image, seed);
    return image;
}

QImage Quantize(const QImage &photo)
{
    // The nesting gives each colour the index (r * 8 + g) * 4 + b, the formula used for the pixels
    // below; the two must change together.
    QList<QRgb> palette;
    for (int r = 0; r < 8; ++r) {
        for (int g = 0; g < 8; ++g) {
            for (int b = 0; b < 4; ++b)
                palette.append(qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 3));
        }
    }
    QImage indexed(photo.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < photo.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(photo.constScanLine(y));
        uchar *to = indexed.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            // Adding 127, about half of 255, rounds to the nearest level: red 200 gives 1527 / 255
            // = 5, whose palette value is 182; level 6 would be 218, slightly farther away.
            const int r = (qRed(from[x]) * 7 + 127) / 255;
            const int g = (qGreen(from[x]) * 7 + 127) / 255;
            const int b = (qBlue(from[x]) * 3 + 127) / 255;
            // The largest index is (7 * 8 + 7) * 4 + 3 = 255, so it fits in a byte.
            to[x] = uchar((r * 8 + g) * 4 + b);
        }
    }
    return indexed;
}

} // namespace PageFiles
