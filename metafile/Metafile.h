// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Windows metafiles (WMF, placeable or plain, and EMF) played on QPainter.
namespace metafile {

enum class Kind { Wmf, Emf };

struct Info
{
    Kind kind = Kind::Wmf;
    // The picture's frame in hundredths of a millimetre.
    QSize sizeHimetric;
    // The frame in pixels at 96 dpi.
    QSize naturalPixels;
};

// Reads the header; nothing when the bytes are not a metafile we can play.
std::optional<Info> Probe(const QByteArray &bytes, QString *why = nullptr);

// Plays the records into an image of the given size (the frame scaled to
// fill it) on a transparent background. A null image when refused.
QImage Render(const QByteArray &bytes, const QSize &targetPixels, QString *why = nullptr);

// True when Render accepts an image of this size.
bool FitsOneImage(const QSize &targetPixels);

// Plays the records as Render would into an image of `wholePixels`, but
// keeps only the rectangle `part` of it: an image of part's size, so that a
// picture too large for one image can be shown piece by piece. A null image
// when refused.
QImage RenderPart(const QByteArray &bytes, const QSize &wholePixels, const QRect &part, QString *why = nullptr);

} // namespace metafile
