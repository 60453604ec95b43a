// SPDX-License-Identifier: MIT
#include "resources/ArtworkInk.h"

#include <QPainterPathStroker>
#include <QPen>
#include <QtMath>

namespace ArtworkInk {

namespace {

// Supplies the drawing tools the pictures are built from. Path builders such as Polygon, Star and
// CurvedArrow only return geometry; Shape and Stroke put a path on the painter, and larger pieces
// such as Folder, Page or Pencil combine both. Angles are in degrees, counter-clockwise from the
// right, hence the negated sine here, as y grows downwards. Shape and Stroke set pen and brush
// themselves, so calls do not depend on what was drawn before, but they leave both changed.
QPointF OnCircle(const QPointF &centre, qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * qCos(a), -radius * qSin(a));
}

QPen OutlinePen(const QColor &edge, qreal line)
{
    // Round joins keep sharp corners, such as star points, from growing long mitred spikes.
    return QPen(edge, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The width equals size, made of two lobes of diameter 2r. With size 20, r is 5 and the left lobe
// spans x from -10 to 0 and y from -8 to 2 around the centre. Its leftmost point (-10, -3) is
// exactly where the first curve ends, so the outline has no step.
QPainterPath Heart(const QPointF &centre, qreal size)
{
    const qreal r = size / 4;
    QPainterPath heart;
    const QPointF bottom = centre + QPointF(0, size * 0.45);
    heart.moveTo(bottom);
    heart.cubicTo(centre + QPointF(-size * 0.2, size * 0.2), centre + QPointF(-2 * r, 0),
                  centre + QPointF(-2 * r, -r * 0.6));
    // Starting at 180 degrees with a negative sweep goes over the top of the lobe, ending in the
    // notch where the second lobe begins.
    heart.arcTo(QRectF(centre.x() - 2 * r, centre.y() - 1.6 * r, 2 * r, 2 * r), 180, -180);
    heart.arcTo(QRectF(centre.x(), centre.y() - 1.6 * r, 2 * r, 2 * r), 180, -180);
    heart.cubicTo(centre + QPointF(2 * r, 0), centre + QPointF(size * 0.2, size * 0.2), bottom);
    heart.closeSubpath();
    return heart;
}

} // namespace

void Shape(QPainter &p, const QPainterPath &path, const QColor &fill, qreal line, const QColor &edge)
{
    // A width of 0 must switch the pen off, because Qt draws a zero-width pen as a one-pixel line.
    p.setPen(line > 0 ? OutlinePen(edge, line) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

void Box(QPainter &p, const QRectF &rect, const QColor &fill, qreal line, const QColor &edge)
{
    QPainterPath path;
    path.addRect(rect);
    Shape(p, path, fill, line, edge);
}

void Disc(QPainter &p, const QPointF &centre, qreal radius, const QColor &fill, qreal line, const QColor &edge)
{
    Shape(p, Oval(centre, radius, radius), fill, line, edge);
}

void Stroke(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills open paths too, so a brush left from an earlier shape would colour the inside
    // of the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Turns the centre line into a closed outline, so the band can have a fill and an edge of its own.
// The flat caps end it exactly at the path's end points.
void Band(QPainter &p, const QPainterPath &path, qreal width, const QColor &fill, qreal line, const QColor &edge)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    Shape(p, stroker.createStroke(path).simplified(), fill, line, edge);
}

QPainterPath Segment(const QPointF &from, const QPointF &to)
{
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

QPainterPath Oval(const QPointF &centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first) {
            // The first point has to be a move; a line on an empty path would start from the
            // origin.
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Corners alternate between the two radii, starting with an outer one at the top. Five points give
// ten corners 36 degrees apart, going clockwise: 90, 54, 18 and so on.
QPainterPath Star(const QPointF &centre, qreal outer, qreal inner, int points)
{
    QPainterPath path;
    for (int k = 0; k < 2 * points; ++k) {
        const QPointF corner = OnCircle(centre, (k % 2 == 0) ? outer : inner, 90.0 - k * 180.0 / points);
        if (k == 0) {
            path.moveTo(corner);
        } else {
            path.lineTo(corner);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath Gear(const QPointF &centre, qreal outer, qreal root, int teeth)
{
    QPainterPath path;
    const qreal period = 360.0 / teeth;
    for (int k = 0; k < teeth; ++k) {
        const qreal a = 90.0 + k * period;
        // A tooth is a trapezium, wider at the root than at the tip. With 8 teeth the period is 45
        // degrees, so the first tooth has root corners at 77.85 and 102.15 and tip corners at
        // 83.25 and 96.75. The straight line to the next tooth forms the gap.
        const QPointF points[] = {OnCircle(centre, root, a - period * 0.27), OnCircle(centre, outer, a - period * 0.15),
                                  OnCircle(centre, outer, a + period * 0.15),
                                  OnCircle(centre, root, a + period * 0.27)};
        for (const QPointF &point : points) {
            if (path.elementCount() == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
    }
    path.closeSubpath();
    return path;
}

// Steps back from the tip by length and out to both sides by half the width. Tip (20.5, 16) at
// angle 0 with length 5 and width 8 gives base corners (15.5, 20) and (15.5, 12).
QPainterPath ArrowHead(const QPointF &tip, qreal angle, qreal length, qreal width)
{
    const qreal a = qDegreesToRadians(angle);
    const QPointF along(qCos(a), -qSin(a));
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * length;
    return Polygon({tip, base + across * (width / 2), base - across * (width / 2)});
}

// The sign of sweep sets the direction: positive is counter-clockwise. The head is added beyond
// the arc, so the arrow reaches further than sweep alone suggests.
QPainterPath CurvedArrow(const QPointF &centre, qreal radius, qreal startAngle, qreal sweep, qreal width)
{
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(circle, startAngle);
    arc.arcTo(circle, startAngle, sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    const qreal end = startAngle + sweep;
    // The tangent at the arc's end is a quarter turn from the radius, towards the side the sweep
    // moves to. Start 200 and sweep -130 end at 70, heading -20.
    const qreal heading = end + (sweep >= 0 ? 90.0 : -90.0);
    const qreal headLength = width * 1.25;
    const qreal h = qDegreesToRadians(heading);
    const QPointF tip = OnCircle(centre, radius, end) + QPointF(qCos(h), -qSin(h)) * headLength;
    // Joining shaft and head into one path keeps the outline from running across the place where
    // they meet.
    return stroker.createStroke(arc).united(ArrowHead(tip, heading, headLength, width * 2.3)).simplified();
}

void Folder(QPainter &p, const QRectF &r, qreal line)
{
    const qreal tab = r.height() * 0.16;
    Shape(p,
          Polygon({r.topLeft(), QPointF(r.left() + r.width() * 0.38, r.top()),
                   QPointF(r.left() + r.width() * 0.46, r.top() + tab), QPointF(r.right(), r.top() + tab),
                   r.bottomRight(), r.bottomLeft()}),
          Colour::FolderBack, line);
    // The front begins below the tab and covers the back's lower part: for height 21 the tab step
    // is 3.36 and the front starts 6.72 down.
    Box(p, QRectF(r.left(), r.top() + r.height() * 0.32, r.width(), r.height() * 0.68), Colour::Folder, line);
}

void OpenFolder(QPainter &p, const QRectF &r, qreal line)
{
    const qreal tab = r.height() * 0.16;
    // The back stops 12 percent short of the right edge, which the slanted front flap alone
    // reaches.
    const qreal right = r.right() - r.width() * 0.12;
    Shape(p,
          Polygon({r.topLeft(), QPointF(r.left() + r.width() * 0.34, r.top()),
                   QPointF(r.left() + r.width() * 0.42, r.top() + tab), QPointF(right, r.top() + tab),
                   QPointF(right, r.bottom()), r.bottomLeft()}),
          Colour::FolderBack, line);
    // The sheet lies between back and flap. It spans 12 to 62 percent of the height, and the flap,
    // starting at 42 percent, hides its lower part.
    Box(p, QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.12, r.width() * 0.5, r.height() * 0.5),
        Colour::Paper, line);
    const qreal top = r.top() + r.height() * 0.42;
    Shape(p,
          Polygon({QPointF(r.left() + r.width() * 0.2, top), QPointF(r.right(), top),
                   QPointF(r.right() - r.width() * 0.2, r.bottom()), r.bottomLeft()}),
          Colour::Folder, line);
}

void Landscape(QPainter &p, const QRectF &r, qreal line)
{
    p.save();
    QPainterPath clip;
    clip.addRect(r);
    // Sets a new clip, which the restore below undoes. It cuts off the hill outline, whose outer
    // corners lie one line width outside the rectangle so that no edge shows along the sides or
    // bottom.
    p.setClipPath(clip);
    Box(p, r, Colour::Sky, 0);
    const qreal side = qMin(r.width(), r.height());
    Disc(p, QPointF(r.left() + r.width() * 0.74, r.top() + r.height() * 0.3), side * 0.15, Colour::Sun, line * 0.7,
         Colour::Orange);
    Shape(p,
          Polygon({QPointF(r.left() - line, r.bottom() + line),
                   QPointF(r.left() + r.width() * 0.32, r.top() + r.height() * 0.4),
                   QPointF(r.left() + r.width() * 0.52, r.top() + r.height() * 0.66),
                   QPointF(r.left() + r.width() * 0.68, r.top() + r.height() * 0.52),
                   QPointF(r.right() + line, r.bottom() + line)}),
          Colour::Grass, line * 0.8, Colour::DarkGreen);
    p.restore();
    // Drawn after the clip is gone; otherwise the outer half of the frame line would be lost.
    Box(p, r, Qt::transparent, line);
}

void Page(QPainter &p, const QRectF &r, qreal line, bool dashed)
{
    const qreal fold = r.width() * 0.3;
    const QPainterPath sheet = Polygon({r.topLeft(), QPointF(r.right() - fold, r.top()),
                                        QPointF(r.right(), r.top() + fold), r.bottomRight(), r.bottomLeft()});
    const QPainterPath corner = Polygon({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                                         QPointF(r.right(), r.top() + fold)});
    if (!dashed) {
        Shape(p, sheet, Colour::Paper, line);
        Shape(p, corner, Colour::Highlight, line);
        return;
    }
    // The dashed version fills the sheet first without an edge, since Shape draws solid outlines
    // only.
    Shape(p, sheet, Colour::Highlight, 0);
    QPen pen(Colour::Dark, line, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths count in pen widths, so the pattern grows with the line. Flat caps matter:
    // round ones would add half a width to both ends of a dash and nearly close the 1.4 gaps.
    pen.setDashPattern({1.6, 1.4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
    p.drawPath(corner);
}

void Notebook(QPainter &p, const QRectF &r, qreal line)
{
    // The cover starts 14 percent in, so the rings, which run from the left edge to 32 percent,
    // wrap around its spine. The label starts at 36 percent to stay clear of them.
    Box(p, QRectF(r.left() + r.width() * 0.14, r.top(), r.width() * 0.86, r.height()), Colour::Green, line,
        Colour::DarkGreen.darker(150));
    const QRectF label(r.left() + r.width() * 0.36, r.top() + r.height() * 0.14, r.width() * 0.5, r.height() * 0.34);
    Box(p, label, Colour::Paper, line);
    const qreal heart = qMin(label.width(), label.height()) * 0.72;
    // The heart is moved up a little because it reaches 0.45 of its size below its centre but only
    // 0.4 above.
    Shape(p, Heart(label.center() - QPointF(0, heart * 0.06), heart), Colour::Red, line * 0.6, Colour::DarkRed);
    const int rings = 4;
    const qreal pitch = r.height() / rings;
    for (int k = 0; k < rings; ++k) {
        // Rings are centred in four equal bands: for height 28 the centres are 3.5, 10.5, 17.5 and
        // 24.5 below the top.
        const QRectF ring(r.left(), r.top() + pitch * (k + 0.5) - r.height() * 0.045, r.width() * 0.32,
                          r.height() * 0.09);
        QPainterPath path;
        path.addRoundedRect(ring, ring.height() / 2, ring.height() / 2);
        Shape(p, path, Colour::LightMetal, line * 0.8);
    }
}

void Window(QPainter &p, const QRectF &r, qreal line)
{
    Box(p, r, Colour::Paper, line);
    Box(p, QRectF(r.left(), r.top(), r.width(), r.height() * 0.2), Colour::Navy, line);
}

void Cross(QPainter &p, const QPointF &centre, qreal size, qreal line)
{
    const qreal h = size / 2;
    QPainterPath strokes;
    strokes.moveTo(centre + QPointF(-h, -h));
    strokes.lineTo(centre + QPointF(h, h));
    strokes.moveTo(centre + QPointF(h, -h));
    strokes.lineTo(centre + QPointF(-h, h));
    QPainterPathStroker stroker;
    stroker.setWidth(size * 0.34);
    stroker.setCapStyle(Qt::SquareCap);
    // Simplifying merges the two crossing bars, so the edge follows the outside of the cross and
    // not the bars' overlap.
    Shape(p, stroker.createStroke(strokes).simplified(), Colour::Red, line, Colour::DarkRed);
}

void Tiles(QPainter &p, const QRectF &r, int columns, int rows, qreal gap)
{
    // The gaps lie between tiles only, so the outer tiles touch the rectangle's edges. Width 6.5
    // with two columns and a gap of 1.2 leaves 2.65 for a tile.
    const qreal w = (r.width() - (columns - 1) * gap) / columns;
    const qreal h = (r.height() - (rows - 1) * gap) / rows;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            p.setBrush((row + column) % 2 == 0 ? Colour::Tile : Colour::Grass);
            p.drawRect(QRectF(r.left() + column * (w + gap), r.top() + row * (h + gap), w, h));
        }
    }
}

// Drawn along the x axis with the point at the origin, then turned into place. The length must
// exceed 2.3 times the width, the share taken by cone, ferrule and eraser; for length 32 and width
// 6.5 the body runs from 8.45 to 25.5.
void Pencil(QPainter &p, const QPointF &tip, qreal angle, qreal length, qreal width, qreal line)
{
    p.save();
    p.translate(tip);
    // Qt turns clockwise for positive angles, so the minus sign keeps the counter-clockwise
    // convention.
    p.rotate(-angle);
    const qreal h = width / 2;
    const qreal cone = width * 1.3;
    const qreal eraser = width * 0.6;
    const qreal ferrule = width * 0.4;
    const qreal bodyEnd = length - eraser - ferrule;
    Box(p, QRectF(cone, -h, bodyEnd - cone, width), Colour::Yellow, line);
    // Pulled in by one line width at both ends so that its round caps stay off the body's outline.
    Stroke(p, Segment(QPointF(cone + line, h * 0.2), QPointF(bodyEnd - line, h * 0.2)), Colour::Orange, line * 0.9);
    Shape(p, Polygon({QPointF(0, 0), QPointF(cone, -h), QPointF(cone, h)}), Colour::Bare, line);
    // The lead is the cone scaled by 0.4 from the same point, so its sides lie exactly along the
    // cone's.
    Shape(p, Polygon({QPointF(0, 0), QPointF(cone * 0.4, -h * 0.4), QPointF(cone * 0.4, h * 0.4)}), Colour::Graphite,
          0);
    // The eraser's rounded start hides under the ferrule, drawn after it.
    QPainterPath eraserEnd;
    eraserEnd.addRoundedRect(QRectF(bodyEnd + ferrule / 2, -h, eraser + ferrule / 2, width), width * 0.3, width * 0.3);
    Shape(p, eraserEnd, Colour::Pink, line);
    Box(p, QRectF(bodyEnd, -h, ferrule, width), Colour::LightMetal, line);
    p.restore();
}

// Uses the same local axis as Pencil, with the tip of the hairs at the origin. Hairs take 30
// percent of the length and the ferrule 17, so at length 31 the handle starts at about 14.6.
void Brush(QPainter &p, const QPointF &tip, qreal angle, qreal length, qreal width, qreal line)
{
    p.save();
    p.translate(tip);
    p.rotate(-angle);
    const qreal h = width / 2;
    const qreal hairs = length * 0.3;
    const qreal ferrule = length * 0.17;
    QPainterPath handle = Polygon({QPointF(hairs + ferrule, -h * 0.8), QPointF(length - h * 0.6, -h * 0.55),
                                   QPointF(length - h * 0.6, h * 0.55), QPointF(hairs + ferrule, h * 0.8)});
    const QPainterPath knob = Oval(QPointF(length - h * 0.6, 0), h * 0.55, h * 0.55);
    // The knob's radius matches half the height of the handle's narrow end, so the union ends in a
    // smooth round without an inner line.
    Shape(p, handle.united(knob).simplified(), Colour::Wood, line);
    Box(p, QRectF(hairs, -h, ferrule, width), Colour::LightMetal, line);
    QPainterPath tuft;
    tuft.moveTo(0, 0);
    // The control points lie slightly outside the ferrule's half width, which makes the hairs
    // bulge before they narrow to the tip.
    tuft.cubicTo(hairs * 0.3, -h * 1.1, hairs * 0.7, -h * 1.1, hairs, -h);
    tuft.lineTo(hairs, h);
    tuft.cubicTo(hairs * 0.7, h * 1.1, hairs * 0.3, h * 1.1, 0, 0);
    tuft.closeSubpath();
    Shape(p, tuft, Colour::Red, line);
    p.restore();
}

} // namespace ArtworkInk
