// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/Budget.h"
#include "metafile/DeviceContext.h"
#include "metafile/TextCache.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QRectF>
#include <QVector>
#include <cstdint>
#include <optional>

namespace metafile {

// The GDI drawing operations both players share, carried out on a QPainter
// with the state of a DeviceContext. Coordinates are logical units; every
// shape is mapped to output pixels before it is painted. Without a painter
// the canvas only measures: it collects the bounds of what would be drawn.
class Canvas
{
public:
    enum class ArcKind { Arc, ArcTo, Chord, Pie };

    // ExtTextOut options.
    enum TextOption : std::uint32_t { EtoOpaque = 0x2, EtoClipped = 0x4 };
    struct TextRun
    {
        QPointF reference;
        QString text;
        // Advance of each character in logical units; empty for the font's own.
        QVector<double> dx;
        std::uint32_t options = 0;
        std::optional<QRectF> rect;
    };

    // RGN_* combine modes.
    enum ClipMode { RgnAnd = 1, RgnOr = 2, RgnXor = 3, RgnDiff = 4, RgnCopy = 5 };

    Canvas(QPainter *painter, DeviceContext &dc, Budget &budget, const QSize &outputSize);

    DeviceContext &dc() { return dc_; }
    Budget &budget() { return budget_; }
    // Output bounds of everything drawn so far (measuring canvases).
    QRectF measuredBounds() const { return measured_; }

    void moveTo(const QPointF &point);
    void lineTo(const QPointF &point);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polyPolyline(const QVector<QPolygonF> &lines);
    void polygon(const QPolygonF &points);
    void polyPolygon(const QVector<QPolygonF> &polygons);
    // Cubic Bézier runs: a start point then three points per segment.
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    // PT_* typed points of PolyDraw.
    void polyDraw(const QPolygonF &points, const QByteArray &types);
    void rectangle(const QRectF &box);
    void roundRect(const QRectF &box, const QSizeF &corner);
    void ellipse(const QRectF &box);
    void arc(const QRectF &box, const QPointF &start, const QPointF &end, ArcKind kind);
    void angleArc(const QPointF &centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(const QPointF &point, std::uint32_t colorRef);

    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void widenPath();
    void strokePath();
    void fillPath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    void intersectClipRect(const QRectF &box);
    void excludeClipRect(const QRectF &box);
    void offsetClip(const QPointF &logicalOffset);
    // An area in device units combined with the clip; none with RgnCopy
    // removes the clip.
    void selectClipArea(const std::optional<QPainterPath> &deviceArea, int mode);
    // A region object (logical units) selected as the clip.
    void selectClipRegion(const QPainterPath &logicalArea);

    void fillArea(const QPainterPath &logicalArea, const GdiBrush &brush);
    void frameArea(const QPainterPath &logicalArea, const GdiBrush &brush, const QSizeF &logicalWidth);
    void invertArea(const QPainterPath &logicalArea);

    void text(const TextRun &run);

    // A bitmap stretched from `source` (bitmap pixels) onto `target`
    // (logical; negative sizes mirror) with a ternary raster operation.
    void blit(const QRectF &target, const QImage &image, const QRectF &source, std::uint32_t rop);
    // An AlphaBlend: `constantAlpha` 0..255, per-pixel alpha when `useAlpha`.
    void alphaBlit(const QRectF &target, const QImage &image, const QRectF &source, int constantAlpha, bool useAlpha);
    // A raster operation without a source bitmap (PatBlt, BitBlt without bits).
    void patternBlit(const QRectF &target, std::uint32_t rop);

private:
    enum class Shape { Open, Closed };

    QTransform toOutput() const { return dc_.logicalToOutput(); }
    void addShape(const QPainterPath &logical, Shape shape);
    void addConnected(const QPainterPath &logical);
    void paint(const QPainterPath &output, const GdiBrush *brush, bool stroke);
    void fillOutput(const QPainterPath &output, const QBrush &brush, QPainter::CompositionMode mode);
    // The part of an output path near the image, so that the rasterizer
    // never walks the outline of a shape far larger than the picture.
    QPainterPath withinReach(const QPainterPath &output, double margin, bool fill) const;
    bool admit(const QRectF &outputBounds, std::int64_t elements);
    void applyClip();
    QPainter::CompositionMode rop2Mode() const;
    QPen pen() const;
    std::optional<QBrush> brushFor(const GdiBrush &brush) const;
    Qt::FillRule fillRule() const;
    double referencePixel() const { return dc_.outputPerReferencePixel(); }
    double maxFontPixels() const;
    void setClip(const QRegion &output);
    QRegion clipOrFull() const;
    // The pixels an output-space area covers.
    QRegion regionOf(const QPainterPath &output) const;
    void combineClip(const QRegion &area, int mode);
    QPainterPath arcPath(const QRectF &box, const QPointF &start, const QPointF &end, ArcKind kind) const;
    bool flipsY() const;
    // The selected font at this size in output pixels.
    FontRequest fontRequest(double emPixels) const;
    // True when glyphs placed by `place` suit the glyph rasterizer: neither
    // strongly shrunk nor strongly enlarged.
    static bool rasterizes(const QTransform &place);
    // Glyphs placed by `place` (glyph space to output), in the pen colour.
    void drawGlyphs(const QTransform &place, const QString &glyphs, const QFont &font);
    // Laid-out glyphs placed by `place`, which rasterizes, in the pen colour.
    void drawRuns(const QTransform &place, const QList<QGlyphRun> &runs);
    // Glyphs of one font gathered from several laid-out strings.
    struct GatheredGlyphs
    {
        QRawFont font;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    // Adds laid-out glyphs, moved by `offset`, to those of their font.
    static void addGlyphs(QList<GatheredGlyphs> &gathered, const QList<QGlyphRun> &runs, const QPointF &offset);
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source, QPainter::CompositionMode mode,
                   double opacity);

    QPainter *painter_;
    DeviceContext &dc_;
    Budget &budget_;
    QRectF outputRect_;
    QRectF measured_;
    bool fontsAvailable_;
    std::optional<std::uint64_t> appliedClip_;
    // Path bracket in output pixels.
    bool inPath_ = false;
    QPainterPath path_;
};

} // namespace metafile
