// SPDX-License-Identifier: MIT
#pragma once

#include "resources/Artwork.h"

#include <QImage>
#include <QPainter>
#include <QRect>

// Where the pictures are painted: blank images of a checked size, and the
// placing of one picture in a rectangle.
namespace ArtworkCanvas {

// Largest side, in device pixels, of any image the artwork makes.
constexpr int MaxSide = 4096;

// A transparent image of size * dpr device pixels with device pixel ratio
// dpr (1 when dpr is not positive); null when the size is empty or too large.
QImage Blank(const QSize &logicalPx, qreal dpr);

// Paints the picture as the largest square that fits the area, centred on
// whole pixels, with outlines about one pixel wide.
void PaintPicture(QPainter &p, Artwork::Picture which, bool down, const QRect &area);

// Maps the painter so that a square of ArtworkGlyphs::Units units fills the
// given square; returns the outline width in those units.
qreal MapUnits(QPainter &p, const QRectF &square);

} // namespace ArtworkCanvas
