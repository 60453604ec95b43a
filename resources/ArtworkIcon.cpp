// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"
#include "resources/ArtworkCanvas.h"
#include "resources/ArtworkInk.h"

#include <QPainter>

// The program icon: a photograph with a musical note badge, designed on a
// 256 x 256 grid. resources/kivo.svg holds the same drawing.
namespace Artwork {

namespace {

using namespace ArtworkInk;

// Paints the program icon at several sizes from one set of coordinates. ProgramIconPixmap scales a
// painter from the 256-unit grid to the wanted side, then draws the photograph and, over its lower
// right corner, the note badge. ProgramIcon collects the results in one QIcon.
constexpr qreal Grid = 256;
const QColor Ink(0x1e, 0x2a, 0x44);

void PaintPhoto(QPainter &p, qreal stroke)
{
    QPainterPath card;
    card.addRoundedRect(QRectF(10, 26, 196, 164), 12, 12);
    Shape(p, card, Colour::Light, stroke, Ink);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6e, 0xb6, 0xf2));
    p.drawRect(QRectF(30, 46, 156, 110));
    p.setBrush(QColor(0xff, 0xd2, 0x3f));
    p.drawEllipse(QPointF(160, 80), 18, 18);
    p.setBrush(QColor(0x3b, 0xaa, 0x4f));
    p.drawPath(Polygon({{30, 156}, {84, 86}, {118, 126}, {142, 102}, {186, 156}}));
    p.setBrush(Colour::Light);
    // The snow cap shares the peak (84, 86) with the mountain below it.
    p.drawPath(Polygon({{84, 86}, {71, 102.5}, {84, 97.5}, {96, 101}}));
    p.setPen(QPen(Ink, stroke * 0.6));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn again as an outline to cover the edges of the sky and mountains.
    p.drawRect(QRectF(30, 46, 156, 110));
}

void PaintNoteBadge(QPainter &p, qreal stroke)
{
    Disc(p, QPointF(190, 190), 56, QColor(0xe0, 0x40, 0x2a), stroke, Ink);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::Light);
    p.save();
    p.translate(178, 212);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 16, 11.5);
    // Only the note head is tilted; the stem and flag need the unrotated grid.
    p.restore();
    p.drawRect(QRectF(185, 152, 9, 60));
    QPainterPath flag;
    flag.moveTo(194, 152);
    flag.cubicTo(214, 162, 224, 176, 214, 196);
    flag.cubicTo(216, 182, 208, 174, 194, 170);
    flag.closeSubpath();
    p.drawPath(flag);
}

} // namespace

QPixmap ProgramIconPixmap(int side)
{
    QImage image = ArtworkCanvas::Blank(QSize(side, side), 1.0);
    // A side below 1 or above MaxSide ends here, so the divisions by side below cannot meet zero.
    if (image.isNull()) {
        return {};
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / Grid, side / Grid);
    // Keeps outlines at least 1.1 pixels wide: side 16 gives 17.6 grid units, while sides of about
    // 28 and up use 10.
    const qreal stroke = qMax(10.0, 1.1 * Grid / side);
    PaintPhoto(p, stroke);
    PaintNoteBadge(p, stroke);
    p.end();
    return QPixmap::fromImage(image);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int side : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) {
        icon.addPixmap(ProgramIconPixmap(side));
    }
    return icon;
}

} // namespace Artwork
