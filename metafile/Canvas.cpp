// SPDX-License-Identifier: MIT
#include "metafile/Canvas.h"

#include "metafile/FontMapper.h"
#include "metafile/Limits.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Output coordinates beyond this are nonsense from a broken transform.
constexpr double kCoordinateLimit = 1e9;
// Beyond this a dashed line would cost millions of dashes; draw it solid.
constexpr double kDashExtentLimit = 1e5;

// The square root of the determinant's size is the mean scale of the two axes: a transform of 2 by
// 8 gives 4. The sign is dropped, so mirroring does not matter.
double scaleOf(const QTransform &t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Testing the four edges rather than position and size also catches a sum that overflows. NaN and
// infinity fail isfinite, so a rectangle that passes can be used in the area and region
// arithmetic.
bool sane(const QRectF &r)
{
    const double values[] = {r.left(), r.top(), r.right(), r.bottom()};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v) && std::abs(v) < kCoordinateLimit; });
}

// A box given with its corners swapped has a negative width or height; normalizing makes the same
// outline of it.
QPainterPath rectPath(const QRectF &box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    return path;
}

// Parametric angle (Qt's, degrees) of the radial through `point`.
double angleOf(const QRectF &box, const QPointF &point)
{
    // Dividing by the half sides turns the ellipse into a unit circle first. In a 200 by 100 box
    // around the origin the corner (100, 50) gives dx = dy = 1 and thus -45 degrees, not the -26.6
    // of the plain direction. The box must not be empty, which arcPath checks before it calls
    // here.
    const QPointF c = box.center();
    const double dx = (point.x() - c.x()) / (box.width() / 2);
    const double dy = (point.y() - c.y()) / (box.height() / 2);
    return std::atan2(-dy, dx) * 180 / M_PI;
}

// Pixels that match the key in red, green and blue become 0, which is fully transparent in the
// premultiplied format. The match is exact, so a nearly white pixel stays when the key is white.
QImage withTransparent(const QImage &image, QRgb key)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return out;
}

// Splits the pixels at mid grey: below 128 they take `zero`, the rest `one`. The colours are
// stored without premultiplying, which is exact for opaque ones.
QImage recolored(const QImage &mono, const QColor &zero, const QColor &one)
{
    QImage out = mono.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (qGray(line[x]) < 128 ? zero : one).rgba();
    }
    return out;
}

// Sutherland-Hodgman against a rectangle: keeps the winding of every point
// inside it, so fills stay right under either fill rule.
QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &r)
{
    // Each pass cuts against one edge and feeds its result to the next. A polygon that lies wholly
    // outside one edge becomes empty there and ends the loop.
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](const QPointF &p) {
            switch (edge) {
            case 0:
                return p.x() >= r.left();
            case 1:
                return p.x() <= r.right();
            case 2:
                return p.y() >= r.top();
            default:
                return p.y() <= r.bottom();
            }
        };
        // Called just for end points on opposite sides of the edge, so the divisor is not zero.
        // For a left edge at 0, a = (-10, 0) and b = (30, 40) give t = 10 / 40 and the point (0,
        // 10).
        auto cross = [&](const QPointF &a, const QPointF &b) {
            const double t = edge == 0   ? (r.left() - a.x()) / (b.x() - a.x())
                             : edge == 1 ? (r.right() - a.x()) / (b.x() - a.x())
                             : edge == 2 ? (r.top() - a.y()) / (b.y() - a.y())
                                         : (r.bottom() - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        const QPolygonF in = out;
        out.clear();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF &a = in[i];
            // The index wraps round, so the side from the last point back to the first is cut as
            // well, whether or not the polygon repeats its first point.
            const QPointF &b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out.append(a);
                if (!inside(b))
                    out.append(cross(a, b));
            } else if (inside(b)) {
                out.append(cross(a, b));
            }
        }
    }
    return out;
}

// Liang-Barsky: the part of segment a-b inside the rectangle, if any.
std::optional<QLineF> clipSegment(const QPointF &a, const QPointF &b, const QRectF &r)
{
    // The visible part is kept as the parameter range t0 to t1 along a-b. From (-10, 0) to (30, 0)
    // with the rectangle spanning 0 to 20 in x, the left edge raises t0 to 10 / 40 and the right
    // edge lowers t1 to 30 / 40, which leaves x from 0 to 20.
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside, or the edge does
        // not limit it. This also keeps the division below from a zero divisor.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // Once the entry lies past the exit, nothing is inside.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a + QPointF(dx, dy) * t0, a + QPointF(dx, dy) * t1);
}

} // namespace

// A null painter selects measuring: admit then collects the bounds of what would be drawn and
// nothing is painted. Fonts need a QGuiApplication, so its presence is recorded here for text to
// look up.
Canvas::Canvas(QPainter *painter, DeviceContext &dc, Budget &budget, const QSize &outputSize)
    : painter_(painter)
    , dc_(dc)
    , budget_(budget)
    , outputRect_(QPointF(0, 0), QSizeF(outputSize))
    , fontsAvailable_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
}

// The gate ahead of the painting: false tells the caller to return without touching painter_. That
// covers bad coordinates, a spent budget and measuring, where the bounds have been added to
// measured_ by then. The painter may be used only after true, since it can be null.
bool Canvas::admit(const QRectF &outputBounds, std::int64_t elements)
{
    if (!sane(outputBounds) || !budget_.work(elements))
        return false;
    if (!painter_) {
        measured_ = measured_.isNull() ? outputBounds : measured_.united(outputBounds);
        return false;
    }
    const QRectF visible = outputBounds.intersected(outputRect_);
    // The extra pixel each way makes thin, empty or off-picture shapes cost something as well. A
    // visible part of 10 by 5 is charged as 11 * 6 = 66 pixels, one that misses the picture as 1.
    const auto area = static_cast<std::int64_t>(std::ceil(visible.width() + 1) * std::ceil(visible.height() + 1));
    return budget_.paint(area);
}

// Brings the painter's clip in line with the current state, and does nothing while the serial
// matches. Call it after admit and before drawing.
void Canvas::applyClip()
{
    const DcState &s = dc_.state();
    if (appliedClip_ == s.clipSerial)
        return;
    // QPainter reads a clip region in the coordinates of its current transform. Clips are held in
    // output pixels, so the transform has to be the identity here.
    painter_->setTransform(QTransform());
    if (s.clip)
        painter_->setClipRegion(*s.clip, Qt::ReplaceClip);
    else
        painter_->setClipping(false);
    appliedClip_ = s.clipSerial;
}

// Black, white and no-op modes are missing here because pen and brushFor deal with them, by
// replacing the colour or by returning nothing to draw with.
QPainter::CompositionMode Canvas::rop2Mode() const
{
    switch (dc_.state().rop2) {
    case gdi::R2Not:
        return QPainter::RasterOp_NotDestination;
    case gdi::R2XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::FillRule Canvas::fillRule() const
{
    return dc_.state().polyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// A negative determinant means the transform mirrors, whichever axis causes it; mirroring both
// axes is a half turn and counts as not flipped.
bool Canvas::flipsY() const
{
    return toOutput().determinant() < 0;
}

// Builds the pen in output pixels, because paths are mapped to the output before they are stroked
// under an identity transform. An invisible pen comes back as Qt::NoPen, which paint uses to skip
// the stroke.
QPen Canvas::pen() const
{
    const DcState &s = dc_.state();
    const GdiPen &gp = s.pen;
    const std::uint32_t style = gp.style & 0xF;
    if (style == 5 || s.rop2 == gdi::R2Nop)
        return QPen(Qt::NoPen);
    QColor color = dc_.color(gp.color);
    if (s.rop2 == gdi::R2Black)
        color = Qt::black;
    else if (s.rop2 == gdi::R2White)
        color = Qt::white;
    // Caps the width at a value that covers the picture anyway: 4 * 800 + 16 = 3216 for 800 by
    // 600.
    const double limit = 4.0 * std::max(outputRect_.width(), outputRect_.height()) + 16;
    double width = gp.cosmetic ? 0 : gp.width * scaleOf(toOutput());
    // Cosmetic pens arrive with width 0 and so count as thin, as do pens that scale below one
    // pixel or to a value that is not finite. They are drawn exactly one pixel wide, which keeps
    // hairlines visible at small scales.
    const bool thin = !std::isfinite(width) || width < 1;
    width = thin ? 1 : std::min(width, limit);
    QPen pen(color, width);
    if (thin) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        const std::uint32_t cap = gp.style & 0x0F00;
        const std::uint32_t join = gp.style & 0xF000;
        pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
        pen.setMiterLimit(std::clamp(s.miterLimit, 1.0, 100.0));
    }
    // Dash lengths in pen widths; cosmetic dashes are device pixels long.
    const double unit = thin ? std::max(1.0, referencePixel()) / width : 1;
    QVector<qreal> dashes;
    switch (style) {
    case 1:
        dashes = {18, 6};
        break;
    case 2:
        dashes = {3, 3};
        break;
    case 3:
        dashes = {9, 6, 3, 6};
        break;
    case 4:
        dashes = {9, 3, 3, 3, 3, 3};
        break;
    case 8:
        dashes = {1, 1};
        break;
    case 7:
        // Qt counts dashes in pen widths, so scaled lengths are divided by the width: a dash of 6
        // at scale 2 with a 4 pixel pen becomes 3. The lower bound keeps a zero length from
        // yielding endless tiny dashes.
        for (const double d : gp.dashes)
            dashes.append(std::clamp(d * scaleOf(toOutput()) / width, 0.05, 1000.0));
        // Qt wants dashes and gaps in pairs. An odd list is repeated, so that a, b, c becomes a,
        // b, c, a, b, c and the roles swap on the second round.
        if (dashes.size() % 2 == 1)
            dashes += dashes;
        break;
    default:
        break;
    }
    if (!dashes.isEmpty()) {
        if (style != 7) {
            // The table above is in pixels for thin pens and in thirds of the width for wide ones.
            // Style 1 thus gives 18 on and 6 off for a thin pen at a reference pixel of 1, and 6
            // and 2 pen widths for a wide one.
            const double factor = thin ? unit : 1.0 / 3;
            for (qreal &d : dashes)
                d *= factor;
        }
        pen.setDashPattern(dashes);
    }
    return pen;
}

// No value means that nothing is to be filled, which differs from a brush in the background
// colour. The colour is settled before the style, so black and white modes hold for hatches too.
std::optional<QBrush> Canvas::brushFor(const GdiBrush &brush) const
{
    const DcState &s = dc_.state();
    if (brush.style == GdiBrush::Style::Null || s.rop2 == gdi::R2Nop)
        return std::nullopt;
    QColor color = dc_.color(brush.color);
    if (s.rop2 == gdi::R2Black)
        color = Qt::black;
    else if (s.rop2 == gdi::R2White)
        color = Qt::white;
    switch (brush.style) {
    case GdiBrush::Style::Hatched: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // An index outside the table falls back to a solid fill in the brush colour.
        if (brush.hatch >= 0 && brush.hatch < 6)
            return QBrush(color, kHatches[brush.hatch]);
        return QBrush(color);
    }
    case GdiBrush::Style::Pattern: {
        if (brush.pattern.isNull())
            return QBrush(color);
        QBrush textured(brush.monochrome ? recolored(brush.pattern, dc_.color(s.textColor), dc_.color(s.bkColor))
                                         : brush.pattern);
        // One pattern pixel covers one reference pixel, within bounds that keep the tiles from
        // vanishing or growing huge. The shift ties the tiles to the device origin instead of to
        // the shape, so patterns in neighbouring shapes line up.
        const double k = std::clamp(referencePixel(), 0.05, 64.0);
        const QTransform &device = dc_.deviceToOutput();
        textured.setTransform(QTransform::fromScale(k, k) * QTransform::fromTranslate(device.dx(), device.dy()));
        return textured;
    }
    default:
        return QBrush(color);
    }
}

// Cuts a path down to the surroundings of the picture, so that far-off coordinates cost the
// rasterizer nothing. A path that already fits is returned as it is, with its curves; otherwise
// the curves are flattened to polygons first.
QPainterPath Canvas::withinReach(const QPainterPath &output, double margin, bool fill) const
{
    const QRectF reach = outputRect_.adjusted(-margin, -margin, margin, margin);
    if (reach.contains(output.controlPointRect()))
        return output;
    QPainterPath near;
    near.setFillRule(output.fillRule());
    for (const QPolygonF &polygon : output.toSubpathPolygons()) {
        if (fill) {
            // Clipping a fill adds sides along the border of `reach`. The margin keeps these out
            // of the picture.
            const QPolygonF clipped = clipPolygon(polygon, reach);
            if (clipped.size() >= 3) {
                near.addPolygon(clipped);
                near.closeSubpath();
            }
            continue;
        }
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const std::optional<QLineF> piece = clipSegment(polygon[i], polygon[i + 1], reach);
            if (!piece)
                continue;
            // A new subpath starts only where the line was interrupted. Consecutive pieces stay
            // connected, so their joins are drawn and the dash pattern runs on across them.
            if (near.elementCount() == 0 || near.currentPosition() != piece->p1())
                near.moveTo(piece->p1());
            near.lineTo(piece->p2());
        }
    }
    return near;
}

// Fills with a given brush and mode, apart from the pen, brush and rop2 of the state. The mode is
// put back to SourceOver at the end because text paints without setting one.
void Canvas::fillOutput(const QPainterPath &output, const QBrush &brush, QPainter::CompositionMode mode)
{
    if (!admit(output.controlPointRect(), output.elementCount()))
        return;
    applyClip();
    painter_->setTransform(QTransform());
    painter_->setCompositionMode(mode);
    painter_->fillPath(withinReach(output, 4, true), brush);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Common end of shapes, finished paths and areas. A null brush means no fill, and fill comes
// before stroke so that the outline lies on top. `output` is in output pixels already.
void Canvas::paint(const QPainterPath &output, const GdiBrush *brush, bool stroke)
{
    const std::optional<QBrush> fill = brush ? brushFor(*brush) : std::nullopt;
    QPen outline = stroke ? pen() : QPen(Qt::NoPen);
    const bool stroking = outline.style() != Qt::NoPen;
    if (!fill && !stroking)
        return;
    const QRectF bounds = output.controlPointRect();
    // The bounds grow by a full pen width on each side, so that the outline is measured and
    // charged as well as the area.
    const double margin = stroking ? outline.widthF() : 0;
    if (!admit(bounds.adjusted(-margin, -margin, margin, margin), output.elementCount()))
        return;
    applyClip();
    painter_->setTransform(QTransform());
    painter_->setCompositionMode(rop2Mode());
    const DcState &s = dc_.state();
    if (fill) {
        // Hatches leave the space between their lines transparent. In opaque mode that space is
        // painted first, in the background colour.
        const QPainterPath area = withinReach(output, 4, true);
        if (fill->style() != Qt::SolidPattern && fill->style() != Qt::TexturePattern && s.bkMode == gdi::Opaque)
            painter_->fillPath(area, dc_.color(s.bkColor));
        painter_->fillPath(area, *fill);
    }
    if (stroking) {
        // Cutting a line leaves ends that get caps of their own. The reach grows with the pen, 36
        // pixels for a width of 10, to hold those caps outside the picture.
        const QPainterPath line = withinReach(output, 2 * outline.widthF() + 16, false);
        const bool dashed = outline.style() != Qt::SolidLine;
        if (dashed && (bounds.width() > kDashExtentLimit || bounds.height() > kDashExtentLimit))
            outline.setStyle(Qt::SolidLine);
        else if (dashed && s.bkMode == gdi::Opaque) {
            // The same line is stroked solid in the background colour first, and the dashes then
            // cover all but the gaps.
            QPen gaps = outline;
            gaps.setStyle(Qt::SolidLine);
            gaps.setColor(dc_.color(s.bkColor));
            painter_->strokePath(line, gaps);
        }
        painter_->strokePath(line, outline);
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Sends a complete figure either to the open path or straight to the painter. It is mapped to
// output coordinates now, so a later change of the transform does not move what a path has already
// collected.
void Canvas::addShape(const QPainterPath &logical, Shape shape)
{
    QPainterPath output = toOutput().map(logical);
    output.setFillRule(fillRule());
    if (inPath_) {
        // A figure that would pass the limit is left out whole rather than cut in the middle.
        if (path_.elementCount() + output.elementCount() <= limits::kMaxPathElements)
            path_.addPath(output);
        return;
    }
    paint(output, shape == Shape::Closed ? &dc_.state().brush : nullptr, true);
}

// Adds a figure that begins at the current position. Within a path it has to carry on the open
// subpath, so the elements are copied one by one instead of with addPath, which would start a new
// one.
void Canvas::addConnected(const QPainterPath &logical)
{
    const QPainterPath output = toOutput().map(logical);
    if (!inPath_) {
        paint(output, nullptr, true);
        return;
    }
    if (path_.elementCount() + output.elementCount() > limits::kMaxPathElements)
        return;
    for (int i = 0; i < output.elementCount(); ++i) {
        const QPainterPath::Element e = output.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // The first element merely repeats the current position. With a path ending at (10,
            // 10), a line to (20, 10) arrives as a move and a line, and just the line is appended.
            // An empty path keeps the move because it needs a start.
            if (i > 0 || path_.elementCount() == 0)
                path_.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            path_.lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic curve as one CurveTo element and two data elements, which are
            // taken together here and skipped.
            if (i + 2 < output.elementCount()) {
                path_.cubicTo(e, output.elementAt(i + 1), output.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// The current position is kept in logical coordinates, while the path takes the mapped point.
// Outside a path nothing else happens.
void Canvas::moveTo(const QPointF &point)
{
    dc_.state().currentPos = point;
    if (inPath_ && path_.elementCount() < limits::kMaxPathElements)
        path_.moveTo(toOutput().map(point));
}

void Canvas::lineTo(const QPointF &point)
{
    QPainterPath line(dc_.state().currentPos);
    line.lineTo(point);
    // The position moves before anything is drawn, so it is right for the next record even if
    // admit refuses this line or nothing is painted.
    dc_.state().currentPos = point;
    addConnected(line);
}

void Canvas::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    addShape(path, Shape::Open);
}

// Unlike polyline, this starts at the current position and leaves it at the last point. A single
// point is therefore enough to draw a line.
void Canvas::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    QPainterPath path(dc_.state().currentPos);
    for (const QPointF &p : points)
        path.lineTo(p);
    dc_.state().currentPos = points.back();
    addConnected(path);
}

// The lines share one path and so one admission and one stroke. Lines of a single point are left
// out.
void Canvas::polyPolyline(const QVector<QPolygonF> &lines)
{
    QPainterPath path;
    for (const QPolygonF &line : lines) {
        if (line.size() >= 2)
            path.addPolygon(line);
    }
    addShape(path, Shape::Open);
}

void Canvas::polygon(const QPolygonF &points)
{
    polyPolygon({points});
}

// The polygons go into one path because the fill rule has to see them together: under odd-even
// filling, one lying inside another makes a hole.
void Canvas::polyPolygon(const QVector<QPolygonF> &polygons)
{
    QPainterPath path;
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2)
            continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        addShape(path, Shape::Closed);
}

void Canvas::polyBezier(const QPolygonF &points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    // The first point starts the curve and every three more add a segment. Seven points give two
    // segments; with six, the last two are ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    addShape(path, Shape::Open);
}

void Canvas::polyBezierTo(const QPolygonF &points)
{
    if (points.size() < 3)
        return;
    QPainterPath path(dc_.state().currentPos);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    // The position follows the last point used, not the last one given: seven points make two
    // segments, i ends at 6 and points[5] is taken. The size check above guarantees at least one
    // segment.
    dc_.state().currentPos = points[i - 1];
    addConnected(path);
}

void Canvas::polyDraw(const QPolygonF &points, const QByteArray &types)
{
    QPainterPath path(dc_.state().currentPos);
    // Points and types come as separate arrays, and the shorter one sets how many are read.
    const qsizetype count = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < count; ++i) {
        const int type = static_cast<unsigned char>(types[i]);
        // The lowest bit is a flag and the rest is the kind of point: 3 draws a line like 2 and
        // then closes the figure. Unknown kinds draw nothing.
        switch (type & ~1) {
        case 6:
            path.moveTo(points[i]);
            break;
        case 2:
            path.lineTo(points[i]);
            break;
        case 4:
            if (i + 2 < count) {
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
                i += 2;
            }
            break;
        default:
            break;
        }
        if ((type & 1) != 0 && i < count)
            path.closeSubpath();
    }
    dc_.state().currentPos = path.currentPosition();
    addConnected(path);
}

void Canvas::rectangle(const QRectF &box)
{
    addShape(rectPath(box), Shape::Closed);
}

void Canvas::roundRect(const QRectF &box, const QSizeF &corner)
{
    const QRectF r = box.normalized();
    QPainterPath path;
    // `corner` is the size of the whole corner ellipse, so half of it is the radius: 20 by 10
    // gives radii of 10 and 5. On a box 12 wide the horizontal radius stops at 6, where the two
    // corners meet.
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    addShape(path, Shape::Closed);
}

void Canvas::ellipse(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    addShape(path, Shape::Closed);
}

// Builds the curve in logical coordinates. `start` and `end` need not lie on the ellipse, since
// they only give the directions of the radials. An empty box gives an empty path, on which arc
// returns.
QPainterPath Canvas::arcPath(const QRectF &rawBox, const QPointF &start, const QPointF &end, ArcKind kind) const
{
    const QRectF box = rawBox.normalized();
    QPainterPath path;
    if (box.width() <= 0 || box.height() <= 0)
        return path;
    const double a0 = angleOf(box, start);
    const double a1 = angleOf(box, end);
    // Qt's positive sweep runs counter-clockwise on screen when y grows
    // downwards; a flipping transform turns that round.
    const bool positive = dc_.state().arcCounterClockwise != flipsY();
    // Adding 720 keeps the argument of fmod positive. From 90 to 0 degrees the positive way is 270
    // and the other way -90.
    double sweep = positive ? std::fmod(a1 - a0 + 720, 360) : -std::fmod(a0 - a1 + 720, 360);
    // Equal radials mean the whole ellipse, not an empty arc.
    if (std::abs(sweep) < 1e-9)
        sweep = positive ? 360 : -360;
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo draw the first radial, and closing the subpath draws
        // the second.
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
        return path;
    }
    path.arcMoveTo(box, a0);
    path.arcTo(box, a0, sweep);
    if (kind == ArcKind::Chord)
        path.closeSubpath();
    return path;
}

void Canvas::arc(const QRectF &box, const QPointF &start, const QPointF &end, ArcKind kind)
{
    const QPainterPath path = arcPath(box, start, end, kind);
    if (path.isEmpty())
        return;
    switch (kind) {
    case ArcKind::Arc:
        addShape(path, Shape::Open);
        break;
    case ArcKind::ArcTo: {
        // connectPath adds the straight line from the current position to the start of the arc.
        // This is the one kind that moves the position; the others leave it as it was.
        QPainterPath joined(dc_.state().currentPos);
        joined.connectPath(path);
        dc_.state().currentPos = path.currentPosition();
        addConnected(joined);
        break;
    }
    case ArcKind::Chord:
    case ArcKind::Pie:
        addShape(path, Shape::Closed);
        break;
    }
}

void Canvas::angleArc(const QPointF &centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || !std::isfinite(radius))
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt measures angles counter-clockwise for y growing downwards. Under a mirroring transform
    // both the start and the sweep change sign, so that the arc still turns the same way on the
    // output.
    const double sign = flipsY() ? -1 : 1;
    const double a0 = sign * std::fmod(startDegrees, 360);
    const double sweep = sign * std::clamp(sweepDegrees, -360.0, 360.0);
    QPainterPath path(dc_.state().currentPos);
    // Serves only to find the arc's starting point, to which the line from the current position is
    // drawn.
    QPainterPath arcOnly;
    arcOnly.arcMoveTo(box, a0);
    path.lineTo(arcOnly.currentPosition());
    path.arcTo(box, a0, sweep);
    dc_.state().currentPos = path.currentPosition();
    addConnected(path);
}

void Canvas::setPixel(const QPointF &point, std::uint32_t colorRef)
{
    // A pixel becomes a square of one reference pixel, but of no less than one output pixel, so it
    // does not disappear in a reduced picture.
    const double k = std::max(1.0, referencePixel());
    const QPointF o = toOutput().map(point);
    fillOutput(rectPath(QRectF(o, QSizeF(k, k))), dc_.color(colorRef), QPainter::CompositionMode_SourceOver);
}

// Opens a path and drops an earlier one that was not used. Until endPath or abortPath, shapes are
// collected in path_ instead of being painted, and the calls that use up a path do nothing.
void Canvas::beginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
}

// path_ is kept, ready for the stroke, fill, widen or clip call that follows.
void Canvas::endPath()
{
    inPath_ = false;
}

void Canvas::abortPath()
{
    inPath_ = false;
    path_ = QPainterPath();
}

void Canvas::closeFigure()
{
    if (inPath_)
        path_.closeSubpath();
}

// Replaces the finished path by the outline its stroke would have, in the pen of this moment. Path
// and pen width are both in output pixels, so no mapping is needed. Very long paths stay as they
// are, because stroking them is costly.
void Canvas::widenPath()
{
    if (inPath_ || path_.elementCount() > limits::kMaxClipElements)
        return;
    QPainterPathStroker stroker(pen());
    path_ = stroker.createStroke(path_);
}

// Uses the path up: after this path_ is empty, and a second call has nothing left to draw. While
// the path is still open the call is ignored and the path goes on.
void Canvas::strokePath()
{
    if (inPath_)
        return;
    paint(path_, nullptr, true);
    path_ = QPainterPath();
}

void Canvas::fillPath()
{
    if (inPath_)
        return;
    // The fill rule is read when the path is filled, so the mode in force now counts and not the
    // one in force while the path was recorded.
    path_.setFillRule(fillRule());
    paint(path_, &dc_.state().brush, false);
    path_ = QPainterPath();
}

void Canvas::strokeAndFillPath()
{
    if (inPath_)
        return;
    path_.setFillRule(fillRule());
    paint(path_, &dc_.state().brush, true);
    path_ = QPainterPath();
}

// Combining needs a region to start from, and having no clip means that everything shows. The
// picture plus one pixel all round stands for that: 100 by 50 becomes 102 by 52 from (-1, -1).
QRegion Canvas::clipOrFull() const
{
    if (dc_.state().clip)
        return *dc_.state().clip;
    return QRegion(outputRect_.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void Canvas::setClip(const QRegion &output)
{
    // A region of too many rectangles is refused and the clip before it stays in force.
    if (output.rectCount() > limits::kMaxClipRects)
        return;
    DcState &s = dc_.state();
    s.clip = output;
    // Clip and serial must change together: applyClip compares just the serial and would otherwise
    // keep the old clip on the painter.
    s.clipSerial = dc_.nextClipSerial();
}

// Turns a path in output coordinates into a region of whole pixels. Bad bounds or too many
// elements give an empty region, which under RgnAnd or RgnCopy leaves nothing visible.
QRegion Canvas::regionOf(const QPainterPath &output) const
{
    const QRectF bounds = output.controlPointRect();
    if (!sane(bounds) || output.elementCount() > limits::kMaxClipElements)
        return {};
    // Only what can show matters; this also keeps coordinates small.
    const QRectF limit = outputRect_.adjusted(-2, -2, 2, 2);
    QVector<QRegion> parts;
    for (const QPolygonF &polygon : output.toSubpathPolygons()) {
        const QPolygonF visible = limit.contains(polygon.boundingRect()) ? polygon : clipPolygon(polygon, limit);
        if (visible.size() >= 3)
            parts.append(QRegion(visible.toPolygon(), output.fillRule()));
    }
    // Unite pairwise so that many parts cost n log n, not n squared.
    while (parts.size() > 1) {
        QVector<QRegion> merged;
        // Under odd-even filling parts are combined by xor, so that an inner outline cuts a hole.
        // Five parts shrink to 3, 2 and then 1; an odd one out is carried over to the next round.
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            merged.append(output.fillRule() == Qt::OddEvenFill ? parts[i].xored(parts[i + 1])
                                                               : parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            merged.append(parts.back());
        parts = merged;
    }
    return parts.isEmpty() ? QRegion() : parts.front();
}

void Canvas::combineClip(const QRegion &area, int mode)
{
    // The cost of combining grows with the rectangles on both sides, so they are charged
    // beforehand. When the budget is spent the clip stays unchanged.
    if (!budget_.work(area.rectCount() + clipOrFull().rectCount()))
        return;
    switch (mode) {
    case RgnAnd:
        setClip(clipOrFull().intersected(area));
        break;
    case RgnOr:
        setClip(clipOrFull().united(area));
        break;
    case RgnXor:
        setClip(clipOrFull().xored(area));
        break;
    case RgnDiff:
        setClip(clipOrFull().subtracted(area));
        break;
    case RgnCopy:
        setClip(area);
        break;
    default:
        break;
    }
}

void Canvas::selectClipPath(int mode)
{
    if (inPath_)
        return;
    path_.setFillRule(fillRule());
    // Clips are not followed while measuring, so the measured bounds take in what a clip would
    // hide. The path is used up in either case.
    if (painter_)
        combineClip(regionOf(path_), mode);
    path_ = QPainterPath();
}

void Canvas::intersectClipRect(const QRectF &box)
{
    // The box is mapped as a path, not as a rectangle, so that a rotated transform clips to the
    // slanted shape and not to its bounding box.
    if (painter_)
        combineClip(regionOf(toOutput().map(rectPath(box))), RgnAnd);
}

void Canvas::excludeClipRect(const QRectF &box)
{
    if (painter_)
        combineClip(regionOf(toOutput().map(rectPath(box))), RgnDiff);
}

void Canvas::offsetClip(const QPointF &logicalOffset)
{
    DcState &s = dc_.state();
    if (!painter_ || !s.clip)
        return;
    const QTransform t = toOutput();
    // Subtracting the mapped origin removes the translation and leaves the pure offset. With scale
    // 2 and a shift of 100, an offset of 3 maps to 106 - 100 = 6 pixels.
    const QPointF shift = t.map(logicalOffset) - t.map(QPointF(0, 0));
    // The limit also keeps the rounded shift within the range of int.
    if (!std::isfinite(shift.x()) || !std::isfinite(shift.y()) || std::abs(shift.x()) > kCoordinateLimit ||
        std::abs(shift.y()) > kCoordinateLimit)
        return;
    setClip(s.clip->translated(static_cast<int>(std::lround(shift.x())), static_cast<int>(std::lround(shift.y()))));
}

// The area is in device coordinates, so it passes through deviceToOutput and not through the
// logical transform. No area together with RgnCopy takes the clip away altogether; with other
// modes it changes nothing.
void Canvas::selectClipArea(const std::optional<QPainterPath> &deviceArea, int mode)
{
    if (!painter_)
        return;
    DcState &s = dc_.state();
    if (!deviceArea) {
        if (mode == RgnCopy) {
            s.clip.reset();
            s.clipSerial = dc_.nextClipSerial();
        }
        return;
    }
    combineClip(regionOf(dc_.deviceToOutput().map(*deviceArea)), mode);
}

// Takes logical coordinates, unlike selectClipArea, and replaces the clip instead of combining
// with it.
void Canvas::selectClipRegion(const QPainterPath &logicalArea)
{
    if (painter_)
        combineClip(regionOf(toOutput().map(logicalArea)), RgnCopy);
}

void Canvas::fillArea(const QPainterPath &logicalArea, const GdiBrush &brush)
{
    paint(toOutput().map(logicalArea), &brush, false);
}

// Paints a band along the inside of the border. The charge comes before the work because stroking
// and intersecting paths is expensive even when paint then refuses the result.
void Canvas::frameArea(const QPainterPath &logicalArea, const GdiBrush &brush, const QSizeF &logicalWidth)
{
    const QPainterPath area = toOutput().map(logicalArea);
    if (area.elementCount() > limits::kMaxClipElements || !budget_.work(area.elementCount()))
        return;
    const double width = std::clamp(std::abs(logicalWidth.width()) * scaleOf(toOutput()), 1.0,
                                    std::max(outputRect_.width(), outputRect_.height()) + 1);
    QPainterPathStroker stroker;
    // A stroke lies half on each side of the line. For a band of 3 the stroke is 6 wide, and the
    // intersection with the area removes the outer 3.
    stroker.setWidth(2 * width);
    paint(stroker.createStroke(area).intersected(area), &brush, false);
}

void Canvas::invertArea(const QPainterPath &logicalArea)
{
    // This mode inverts what is already there, so the black brush just marks the area and its
    // colour has no effect.
    fillOutput(toOutput().map(logicalArea), Qt::black, QPainter::RasterOp_NotDestination);
}

double Canvas::maxFontPixels() const
{
    // Ties the size to the picture as well as to the fixed limit: a 100 by 50 picture allows at
    // most 216 pixels.
    return std::min<double>(limits::kMaxFontPixels, 2 * std::max(outputRect_.width(), outputRect_.height()) + 16);
}

// Turns the state's font into a request in whole pixels. `emPixels` is rounded and kept to at
// least 1; a weight of zero or less means the normal 400.
FontRequest Canvas::fontRequest(double emPixels) const
{
    const GdiFont &gf = dc_.state().font;
    const MappedFamily mapped = FontMapper::map(gf);
    FontRequest request;
    request.family = mapped.family;
    request.styleHint = mapped.styleHint;
    request.pixelSize = static_cast<int>(std::clamp(std::round(emPixels), 1.0, maxFontPixels()));
    request.weight = gf.weight <= 0 ? 400 : std::clamp(gf.weight, 100, 900);
    request.italic = gf.italic;
    request.underline = gf.underline;
    request.strikeOut = gf.strikeOut;
    return request;
}

// Works in a glyph space whose unit is an output pixel along an upright baseline. It sets the font
// size and that space, finds the advances and the alignment, passes the box to admit, and then
// draws the string as a whole or glyph by glyph when advances are given.
void Canvas::text(const TextRun &run)
{
    DcState &s = dc_.state();
    const QTransform t = toOutput();
    // Comes before the checks on the text, so that a record with a rectangle and no text still
    // paints its background.
    if (run.rect && (run.options & EtoOpaque) && painter_)
        fillOutput(t.map(rectPath(*run.rect)), dc_.color(s.bkColor), QPainter::CompositionMode_SourceOver);
    const bool updateCp = s.textAlign & gdi::TaUpdateCp;
    const QPointF reference = updateCp ? s.currentPos : run.reference;
    const QString text = run.text.left(limits::kMaxTextChars);
    const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    const double det = linear.determinant();
    const double ky = std::hypot(linear.m21(), linear.m22());
    // A transform that flattens the plane has no inverse and ky is a divisor below, so such text
    // is skipped.
    if (text.isEmpty() || !std::isfinite(det) || std::abs(det) < 1e-12 || !std::isfinite(ky) || ky <= 0)
        return;
    const GdiFont &gf = s.font;
    // Height 0 selects a default of 12 reference pixels. Otherwise ky, the output length of one
    // logical unit upwards, scales it: -20 at ky 0.5 is 10 pixels.
    const double em = gf.height == 0 ? 12 * referencePixel() : std::abs(static_cast<double>(gf.height)) * ky;
    if (!std::isfinite(em) || em < 0.5)
        return;
    // Laying out costs per character; drawing glyphs one by one is charged
    // below, the larger the dearer.
    if (!budget_.work(text.size() * 16))
        return;
    // Glyph space: output pixels along the baseline, y down, upright.
    const QTransform flip = det < 0 ? QTransform::fromScale(1, -1) : QTransform();
    // Qt applies the factors from left to right: turn by the escapement in tenths of a degree, go
    // back to logical units, undo mirroring so that letters stay readable, then map to the output.
    // An escapement of 900 turns by -90 degrees, which makes the text run upwards.
    const QTransform base = QTransform().rotate(-static_cast<double>(gf.escapement) / 10) *
                            QTransform::fromScale(1 / ky, 1 / ky) * flip * linear *
                            QTransform::fromTranslate(t.map(reference).x(), t.map(reference).y());
    // Without a GUI application there are no fonts: text is only measured.
    TextCache *cache = nullptr;
    TextCache::Font face;
    double ascent = em * 0.8;
    double descent = em * 0.2;
    double stretch = 1;
    if (fontsAvailable_) {
        cache = &TextCache::local();
        face = cache->font(fontRequest(em));
        const double cell = face.figures.ascent + face.figures.descent;
        // A positive height means the whole cell, ascent plus descent, and a negative one the em.
        // If a 20 pixel font has a cell of 25, asking for 20 * 20 / 25 = 16 brings the cell close
        // to 20.
        if (gf.height > 0 && cell > 0)
            face = cache->font(fontRequest(em * em / cell));
        ascent = face.figures.ascent;
        descent = face.figures.descent;
        // A given width is met by stretching the glyphs sideways: 6 units at ky 2 against an
        // average of 10 pixels gives 1.2.
        if (gf.width != 0 && face.figures.averageCharWidth > 0)
            stretch =
                std::clamp(std::abs(static_cast<double>(gf.width)) * ky / face.figures.averageCharWidth, 0.1, 10.0);
    }
    const QFont font = cache ? face.request.font() : QFont();
    // Text that lays out alone comes laid out from the thread's cache, and
    // its glyphs are drawn from there unless the font draws lines along them
    // (QPainter::drawText draws those per piece of text drawn).
    const bool laidOut = cache && TextCache::laysOutAlone(text);
    const bool fromRuns = laidOut && !face.request.underline && !face.request.strikeOut;
    auto advanceOf = [&](const QString &part) {
        return laidOut ? cache->shaped(face, part).advance : QFontMetricsF(font).horizontalAdvance(part);
    };
    // Where each character starts, in glyph space, when the record gives
    // the advances; otherwise the font lays the string out as a whole.
    QVector<double> starts;
    double advance = 0;
    if (run.dx.isEmpty()) {
        // Without fonts a character counts as 0.6 em wide, so that measuring still gives a usable
        // box.
        advance = (cache ? advanceOf(text) : em * 0.6 * text.size()) * stretch;
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            starts.append(advance);
            // The second half of a surrogate pair gets the same start, so that `starts` keeps one
            // entry per index of the text.
            if (pair)
                starts.append(advance);
            // Given advances are in logical units and already final, so they are scaled but not
            // stretched. Characters beyond the end of the list fall back to the font's own width.
            if (i < run.dx.size())
                advance += run.dx[i] * ky;
            else
                advance += (cache ? advanceOf(text.mid(i, pair ? 2 : 1)) : em * 0.6) * stretch;
            if (pair)
                ++i;
        }
    }
    double x0 = 0;
    switch (s.textAlign & gdi::TaHorizontalMask) {
    case gdi::TaRight:
        x0 = -advance;
        break;
    case gdi::TaCenter:
        x0 = -advance / 2;
        break;
    default:
        break;
    }
    // y0 is the baseline relative to the reference point. With ascent 16 and descent 4, top
    // alignment puts it at 16, and bottom alignment at -4, so that the box ends at the reference.
    double y0 = ascent;
    if ((s.textAlign & gdi::TaVerticalMask) == gdi::TaBaseline)
        y0 = 0;
    else if ((s.textAlign & gdi::TaVerticalMask) == gdi::TaBottom)
        y0 = -descent;
    // Done before admit, so that the position moves on while measuring too. Dividing by ky turns
    // the advance back into logical units.
    if (updateCp && (s.textAlign & gdi::TaHorizontalMask) == 0)
        s.currentPos = reference + QPointF(std::copysign(advance / ky, t.m11()), 0);

    const QRectF box(x0, y0 - ascent, advance, ascent + descent);
    const QPolygonF outline = base.map(QPolygonF(box));
    // The test for fonts follows admit on purpose: text without fonts still has to add its box to
    // the measured bounds.
    if (!admit(outline.boundingRect(), text.size()) || !fontsAvailable_)
        return;
    applyClip();
    if (run.rect && (run.options & EtoClipped)) {
        painter_->setTransform(QTransform());
        painter_->setClipPath(t.map(rectPath(*run.rect)), Qt::IntersectClip);
        // The rectangle narrows the painter's clip but not the state's. Forgetting the serial
        // makes the next applyClip restore the state's clip; otherwise later drawing would stay
        // confined.
        appliedClip_.reset();
    }
    if (s.bkMode == gdi::Opaque) {
        // Filled in glyph space, so that the background turns with the text.
        painter_->setTransform(base);
        painter_->fillRect(box, dc_.color(s.bkColor));
    }
    painter_->setPen(dc_.color(s.textColor));
    painter_->setFont(font);
    const QTransform stretched = QTransform::fromScale(stretch, 1);
    if (run.dx.isEmpty()) {
        // The stretch comes first and the shift after it, so x0 and y0 are not stretched
        // themselves.
        const QTransform place = stretched * QTransform::fromTranslate(x0, y0) * base;
        if (fromRuns && rasterizes(place))
            drawRuns(place, cache->shaped(face, text).runs);
        else
            drawGlyphs(place, text, font);
        return;
    }
    // Only glyphs near the picture are drawn; the glyph-space x range that
    // can show comes from the picture's corners. Glyphs from the cache are
    // gathered into one run per font and drawn together, placed by the
    // stretched baseline (so their offsets along it are unstretched).
    const QRectF reach = base.inverted().mapRect(outputRect_);
    const double slack = 2 * em * stretch;
    // Larger glyphs cost more, up to the largest font allowed: at 40 pixels one costs 16 + 10 = 26
    // units.
    const auto glyphCost = static_cast<std::int64_t>(16 + std::min(em, maxFontPixels()) / 4);
    const QTransform along = stretched * base;
    const bool gather = fromRuns && rasterizes(along);
    QList<GatheredGlyphs> gathered;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const double x = x0 + starts[i];
        if (x + slack >= reach.left() && x - slack <= reach.right()) {
            // A spent budget ends the loop rather than the method, so the glyphs gathered so far
            // are still drawn below.
            if (!budget_.work(glyphCost))
                break;
            const QString part = text.mid(i, pair ? 2 : 1);
            // `along` stretches offsets too, so x is divided beforehand: at stretch 2, a start of
            // 30 is passed as 15 and lands on 30 again.
            if (gather)
                addGlyphs(gathered, cache->shaped(face, part).runs, QPointF(x / stretch, y0));
            else
                drawGlyphs(stretched * QTransform::fromTranslate(x, y0) * base, part, font);
        }
        if (pair)
            ++i;
    }
    QList<QGlyphRun> runs;
    for (const GatheredGlyphs &glyphs : gathered) {
        QGlyphRun run;
        run.setRawFont(glyphs.font);
        run.setGlyphIndexes(glyphs.indexes);
        run.setPositions(glyphs.positions);
        runs.append(run);
    }
    drawRuns(along, runs);
}

// Measures how far the transform scales each axis, whatever the rotation. Between an eighth and
// eight times, the glyphs can be drawn as text; otherwise drawGlyphs fills outlines.
bool Canvas::rasterizes(const QTransform &place)
{
    const double sx = std::hypot(place.m11(), place.m12());
    const double sy = std::hypot(place.m21(), place.m22());
    return sx > 0.125 && sx < 8 && sy > 0.125 && sy < 8;
}

void Canvas::addGlyphs(QList<GatheredGlyphs> &gathered, const QList<QGlyphRun> &runs, const QPointF &offset)
{
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        auto same = std::find_if(gathered.begin(), gathered.end(),
                                 [&](const GatheredGlyphs &glyphs) { return glyphs.font == font; });
        // insert can move the list's storage, so the iterator is taken anew from its result.
        if (same == gathered.end())
            same = gathered.insert(gathered.end(), GatheredGlyphs{font, {}, {}});
        // Indexes and positions must grow in step, since each glyph is placed by the position of
        // the same index.
        same->indexes.append(run.glyphIndexes());
        for (const QPointF &position : run.positions())
            same->positions.append(position + offset);
    }
}

// The colour is that of the painter's pen, which text sets beforehand.
void Canvas::drawRuns(const QTransform &place, const QList<QGlyphRun> &runs)
{
    if (runs.isEmpty())
        return;
    painter_->setTransform(place);
    for (const QGlyphRun &run : runs)
        painter_->drawGlyphRun(QPointF(0, 0), run);
}

// text must have set pen and font on the painter: drawText uses both, and the outline branch takes
// its colour from the pen.
void Canvas::drawGlyphs(const QTransform &place, const QString &glyphs, const QFont &font)
{
    if (rasterizes(place)) {
        painter_->setTransform(place);
        painter_->drawText(QPointF(0, 0), glyphs);
        return;
    }
    // Strongly scaled glyphs overwhelm the glyph rasterizer; fill their
    // outlines instead.
    QPainterPath outline;
    outline.addText(QPointF(0, 0), font, glyphs);
    const QPainterPath output = place.map(outline);
    painter_->setTransform(QTransform());
    painter_->fillPath(withinReach(output, 4, true), painter_->pen().color());
}

void Canvas::drawImage(const QRectF &target, const QImage &image, const QRectF &source, QPainter::CompositionMode mode,
                       double opacity)
{
    // `source` must not be empty, which the callers check. A target of negative width or height
    // gives a negative scale and so a mirrored image.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    // Maps source pixels onto the target. A source from 10, 20 wide, on a target from 100, 40
    // wide, has scale 2 and shift 80, so 10 lands on 100 and 30 on 140.
    const QTransform place(sx, 0, 0, sy, target.x() - source.x() * sx, target.y() - source.y() * sy);
    const QTransform full = place * toOutput();
    if (!admit(full.mapRect(source), 1))
        return;
    applyClip();
    painter_->setTransform(full);
    painter_->setCompositionMode(mode);
    painter_->setOpacity(opacity);
    painter_->drawImage(source.topLeft(), image, source);
    // Opacity, mode and transform are put back, because later drawing does not set the opacity
    // itself.
    painter_->setOpacity(1);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setTransform(QTransform());
}

void Canvas::blit(const QRectF &target, const QImage &image, const QRectF &rawSource, std::uint32_t rop)
{
    const std::uint32_t code = (rop >> 16) & 0xFF;
    // The code is a truth table in which the source selects between bits two places apart. If both
    // halves agree, the source has no effect: 0xF0 gives 0x30 on both sides, while 0x88 gives 0x22
    // against 0 and needs the image.
    const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
    if (!usesSource || image.isNull()) {
        patternBlit(target, rop);
        return;
    }
    const QRectF source = rawSource.normalized().intersected(QRectF(image.rect()));
    if (source.isEmpty() || target.width() == 0 || target.height() == 0)
        return;
    // Recolouring and converting touch the whole image however little of it shows, so its full
    // size is charged, 16 pixels to the unit.
    if (!budget_.work(static_cast<std::int64_t>(image.width()) * image.height() / 16))
        return;
    switch (code) {
    case 0x33: {
        QImage inverted = image.convertToFormat(QImage::Format_ARGB32);
        inverted.invertPixels(QImage::InvertRgb);
        drawImage(target, inverted, source, QPainter::CompositionMode_SourceOver, 1);
        break;
    }
    // White pixels leave the destination alone and black ones turn it black, as a bitwise and does
    // for these two colours.
    case 0x88:
        drawImage(target, withTransparent(image, qRgb(255, 255, 255)), source, QPainter::CompositionMode_Multiply, 1);
        break;
    // The counterpart for a bitwise or: black leaves the destination alone and white turns it
    // white.
    case 0xEE:
        drawImage(target, withTransparent(image, qRgb(0, 0, 0)), source, QPainter::CompositionMode_Lighten, 1);
        break;
    // Black pixels leave the destination as it is; the others are painted in their own colour.
    case 0x66:
        drawImage(target, withTransparent(image, qRgb(0, 0, 0)), source, QPainter::CompositionMode_SourceOver, 1);
        break;
    case 0xB8:
    case 0xE2: {
        // Monochrome masks painting the brush where the mask is black (B8)
        // or white (E2), leaving the rest alone.
        const QColor brush = dc_.color(dc_.state().brush.color);
        const QImage mask = code == 0xB8 ? recolored(image, brush, Qt::white) : recolored(image, Qt::black, brush);
        drawImage(target, withTransparent(mask, code == 0xB8 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)), source,
                  QPainter::CompositionMode_SourceOver, 1);
        break;
    }
    // The remaining codes that involve the source copy it plainly.
    default:
        drawImage(target, image, source, QPainter::CompositionMode_SourceOver, 1);
        break;
    }
}

void Canvas::alphaBlit(const QRectF &target, const QImage &image, const QRectF &rawSource, int constantAlpha,
                       bool useAlpha)
{
    const QRectF source = rawSource.normalized().intersected(QRectF(image.rect()));
    if (source.isEmpty() || target.width() == 0 || target.height() == 0)
        return;
    // Decoded bitmaps are premultiplied already; without per-pixel alpha
    // every pixel counts as opaque.
    QImage premultiplied = image;
    if (!useAlpha)
        premultiplied = image.convertToFormat(QImage::Format_RGB32);
    // The constant alpha becomes the painter's opacity and multiplies any alpha per pixel: 128
    // gives about 0.5.
    drawImage(target, premultiplied, source, QPainter::CompositionMode_SourceOver,
              std::clamp(constantAlpha, 0, 255) / 255.0);
}

// Handles the codes that need no image, and also those that name a source when blit has none.
// Codes not listed leave the picture unchanged.
void Canvas::patternBlit(const QRectF &target, std::uint32_t rop)
{
    const std::uint32_t code = (rop >> 16) & 0xFF;
    const QPainterPath area = toOutput().map(rectPath(target));
    switch (code) {
    case 0x00:
        fillOutput(area, Qt::black, QPainter::CompositionMode_SourceOver);
        break;
    case 0xFF:
        fillOutput(area, Qt::white, QPainter::CompositionMode_SourceOver);
        break;
    case 0x55:
        fillOutput(area, Qt::black, QPainter::RasterOp_NotDestination);
        break;
    case 0xF0:
    case 0xFB:
    case 0x5A:
        // A null brush yields no value, and then nothing is painted.
        if (const std::optional<QBrush> brush = brushFor(dc_.state().brush))
            fillOutput(area, *brush, QPainter::CompositionMode_SourceOver);
        break;
    default:
        break;
    }
}

} // namespace metafile
