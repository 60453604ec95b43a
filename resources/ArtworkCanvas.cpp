// SPDX-License-Identifier: MIT
#include "resources/ArtworkCanvas.h"

#include "resources/ArtworkGlyphs.h"

#include <cmath>

namespace ArtworkCanvas {

// Provides blank images and places a picture on a painter. PaintPicture picks a centred square,
// MapUnits scales the painter to glyph units, and ArtworkGlyphs::Paint draws there with the width
// MapUnits returned.
QImage Blank(const QSize &logicalPx, qreal dpr)
{
    const qreal ratio = (dpr > 0 && std::isfinite(dpr)) ? dpr : 1.0;
    if (logicalPx.isEmpty() || logicalPx.width() * ratio > MaxSide || logicalPx.height() * ratio > MaxSide) {
        return {};
    }
    // For example, 100 x 50 at ratio 1.5 becomes 150 x 75; a side that rounds to 0 gives a null
    // image, caught below.
    const QSize device(qRound(logicalPx.width() * ratio), qRound(logicalPx.height() * ratio));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The caller must save and restore the painter and pass a non-zero width. Side 16 gives 2 units
// (one pixel); side 64 gives about 1.45.
qreal MapUnits(QPainter &p, const QRectF &square)
{
    const qreal side = square.width();
    p.translate(square.topLeft());
    p.scale(side / ArtworkGlyphs::Units, side / ArtworkGlyphs::Units);
    const qreal linePx = qMax(1.0, side / 22.0);
    return linePx * ArtworkGlyphs::Units / side;
}

void PaintPicture(QPainter &p, Artwork::Picture which, bool down, const QRect &area)
{
    const int side = qMin(area.width(), area.height());
    if (side < 4) {
        return;
    }
    const QPoint corner(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = MapUnits(p, QRectF(corner, QSizeF(side, side)));
    ArtworkGlyphs::Paint(p, which, down, line);
    p.restore();
}

} // namespace ArtworkCanvas
