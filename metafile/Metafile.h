// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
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

} // namespace metafile
