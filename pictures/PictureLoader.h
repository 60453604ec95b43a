// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// A picture read from a file.
struct Picture
{
    // What is drawn: the whole picture, or a copy decoded at thumbnail size.
    QImage image;
    // The picture's own size in pixels and in hundredths of a millimetre,
    // whatever size `image` was decoded at. For raster pictures one pixel is
    // 2540/96 hundredths of a millimetre; for metafiles it is their frame.
    QSize pixelSize;
    QSize sizeHimetric;
    // "BMP", "ICO", "CUR", "GIF", "JPEG", "WMF" or "EMF", found from the content.
    QString format;
    // A metafile keeps its bytes so that saving it writes it unchanged.
    QByteArray metafileBytes;
    bool isMetafile() const { return !metafileBytes.isEmpty(); }
    // A metafile too large to draw into one image comes with no image: a
    // view plays the part of it in sight (PictureDecoder::PlayPart).
    bool isPlayedInParts() const { return image.isNull() && isMetafile(); }
};

// Reads picture files of every kind the program shows.
class IPictureLoader
{
public:
    virtual ~IPictureLoader() = default;

    // The whole picture at its own size; nothing when the file cannot be read
    // as a picture (`why` then tells the reason).
    virtual std::optional<Picture> Load(const QString &path, QString *why = nullptr) = 0;

    // As Load, except that a metafile refused only because its whole image
    // would be too large is given with no image (isPlayedInParts()), for a
    // view that draws only the part in sight.
    virtual std::optional<Picture> LoadForView(const QString &path, QString *why = nullptr) = 0;

    // The picture decoded to fit within `boxPx` device pixels, keeping its
    // proportions, with pixelSize and sizeHimetric of the whole picture.
    virtual std::optional<Picture> LoadThumbnail(const QString &path, const QSize &boxPx, QString *why = nullptr) = 0;

    // Starts decoding these files in the background at `boxPx`; a later
    // LoadThumbnail of the same path and box takes the finished result.
    // A new call drops what an earlier one left unused.
    virtual void PrefetchThumbnails(const QStringList &paths, const QSize &boxPx) = 0;
};
