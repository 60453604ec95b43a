// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"
#include "resources/ArtworkCanvas.h"
#include "resources/ArtworkInk.h"

#include <QLinearGradient>
#include <QPainter>

namespace Artwork {

namespace {

using ArtworkInk::Polygon;

// Draws the logo as a coloured swoosh under four slanted letters. The shapes are laid out in
// design units of 124 x 62, which Logo scales to fit the requested size and centres. Each letter
// is built upright from x = 0, moved sideways to its place by PaintLetter and slanted only by the
// transform that Logo sets on the painter. The swoosh is painted before that transform, so it is
// not slanted and lies under the letters.
constexpr qreal DesignWidth = 124;
constexpr qreal DesignHeight = 62;
constexpr qreal LetterHeight = 36;
constexpr qreal Slant = 0.22;

// The four letters, upright, each standing on the base line y = LetterHeight.
QPainterPath LetterK()
{
    return Polygon({{0, 0},
                    {8.5, 0},
                    {8.5, 14},
                    {18, 0},
                    {28, 0},
                    {16, 17},
                    {28.5, 36},
                    {18, 36},
                    {8.5, 21.5},
                    {8.5, 36},
                    {0, 36}});
}

QPainterPath LetterI()
{
    return Polygon({{0, 0}, {9, 0}, {9, 36}, {0, 36}});
}

QPainterPath LetterV()
{
    return Polygon({{0, 0}, {9.5, 0}, {15, 24}, {20.5, 0}, {30, 0}, {20, 36}, {10, 36}});
}

QPainterPath LetterO()
{
    QPainterPath o;
    // QPainterPath fills by the odd-even rule unless told otherwise, so the inner ellipse becomes
    // a hole in the outer one.
    o.addEllipse(QRectF(0, 0, 31, 36));
    o.addEllipse(QRectF(9, 9.5, 13, 17));
    return o;
}

struct Letter
{
    QPainterPath shape;
    qreal left;
    QColor colour;
};

// Two-tone letter: a lighter upper half, a drop shadow and an outline.
void PaintLetter(QPainter &p, const Letter &letter)
{
    const QPainterPath shape = letter.shape.translated(letter.left, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x48, 0xb0));
    p.drawPath(shape.translated(2.2, 2.2));
    p.setBrush(letter.colour);
    p.drawPath(shape);
    p.save();
    // Limits the lighter tone to the part above y = 36 * 0.46 = 16.56. The slant moves points only
    // sideways, so this edge stays level. The restore below lifts the clip before the outline is
    // drawn.
    p.setClipRect(QRectF(-20, -5, 200, LetterHeight * 0.46 + 5));
    p.setBrush(letter.colour.lighter(135));
    p.drawPath(shape);
    p.restore();
    // The transparent fill keeps both tones visible; drawn last, the outline lies on top of them.
    ArtworkInk::Shape(p, shape, Qt::transparent, 1.6);
}

void PaintLens(QPainter &p, qreal left)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xff, 0xff, 0xe0));
    p.drawEllipse(QRectF(left + 4.5, 5.5, 5, 7));
}

void PaintSwoosh(QPainter &p)
{
    QPainterPath swoosh;
    swoosh.moveTo(4, 53);
    swoosh.quadTo(60, 43, 121, 45);
    swoosh.quadTo(122, 47.5, 119.5, 48.5);
    swoosh.quadTo(62, 51, 5, 58.5);
    swoosh.quadTo(2.5, 56, 4, 53);
    swoosh.closeSubpath();
    QLinearGradient colours(4, 0, 121, 0);
    colours.setColorAt(0.0, ArtworkInk::Colour::Red);
    colours.setColorAt(0.35, ArtworkInk::Colour::Orange);
    colours.setColorAt(0.65, ArtworkInk::Colour::Green);
    colours.setColorAt(1.0, ArtworkInk::Colour::Blue);
    p.setPen(QPen(ArtworkInk::Colour::Outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colours);
    p.drawPath(swoosh);
}

} // namespace

QPixmap Logo(const QSize &logicalPx, qreal dpr)
{
    QImage image = ArtworkCanvas::Blank(logicalPx, dpr);
    if (image.isNull()) {
        return {};
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio keeps the proportions: for 248 x 248 the scale is min(2, 4) = 2, and the
    // 124 pixels left over in height become a margin of 62 above and below.
    const qreal scale = qMin(logicalPx.width() / DesignWidth, logicalPx.height() / DesignHeight);
    p.translate((logicalPx.width() - DesignWidth * scale) / 2, (logicalPx.height() - DesignHeight * scale) / 2);
    p.scale(scale, scale);
    PaintSwoosh(p);
    p.save();
    // Maps x to x - 0.22 * y + 13.92 and y to y + 5, so letter tops shift right to 13.92 while the
    // base line at y = 36 starts at 6. Passing true combines this with the scaling instead of
    // replacing it.
    p.setTransform(QTransform(1, 0, -Slant, 1, 6 + Slant * LetterHeight, 5), true);
    const Letter letters[] = {{LetterK(), 0, ArtworkInk::Colour::Red},
                              {LetterI(), 31, ArtworkInk::Colour::Orange},
                              {LetterV(), 43.5, ArtworkInk::Colour::Green},
                              {LetterO(), 76, ArtworkInk::Colour::Blue}};
    for (const Letter &letter : letters) {
        PaintLetter(p, letter);
    }
    // Uses the left edge of the O and the same slant, so the highlight lands on the upper left of
    // its ring.
    PaintLens(p, 76);
    p.restore();
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace Artwork
