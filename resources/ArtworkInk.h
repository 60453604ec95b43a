// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <initializer_list>

// Colours and shape helpers shared by the drawings. Pictures are drawn in a
// square of 32 x 32 units; line is the outline width in those units, chosen
// by the caller so that an outline stays about one pixel wide on screen.
namespace ArtworkInk {

// The palette of the picture set: flat colours with a dark outline.
namespace Colour {
inline const QColor Outline{0x20, 0x22, 0x2c};
inline const QColor Face{0xc0, 0xc0, 0xc0};
inline const QColor FaceDown{0xb0, 0xb0, 0xb0};
inline const QColor Light{0xff, 0xff, 0xff};
inline const QColor Highlight{0xe0, 0xe0, 0xe0};
inline const QColor Shadow{0x80, 0x80, 0x80};
inline const QColor Dark{0x40, 0x40, 0x40};
inline const QColor Paper{0xfc, 0xfc, 0xf6};
inline const QColor PaperLine{0x9a, 0xa8, 0xc0};
inline const QColor Blue{0x2f, 0x6f, 0xd6};
inline const QColor DarkBlue{0x1b, 0x3a, 0x8a};
inline const QColor Navy{0x1c, 0x2c, 0x78};
inline const QColor Sky{0x78, 0xbc, 0xf2};
inline const QColor Tile{0x4a, 0x8c, 0xdc};
inline const QColor Red{0xd8, 0x3a, 0x2e};
inline const QColor DarkRed{0x86, 0x1c, 0x16};
inline const QColor Green{0x36, 0xa8, 0x52};
inline const QColor DarkGreen{0x1c, 0x66, 0x30};
inline const QColor Grass{0x48, 0xb0, 0x4c};
inline const QColor Yellow{0xf7, 0xc7, 0x3c};
inline const QColor Sun{0xff, 0xd8, 0x40};
inline const QColor Folder{0xf6, 0xcc, 0x5a};
inline const QColor FolderBack{0xd9, 0x9e, 0x32};
inline const QColor Orange{0xf0, 0x86, 0x24};
inline const QColor Wood{0xb2, 0x6e, 0x34};
inline const QColor DarkWood{0x5c, 0x34, 0x14};
inline const QColor Doorway{0x2c, 0x22, 0x1a};
inline const QColor Metal{0x96, 0xa4, 0xb4};
inline const QColor LightMetal{0xdc, 0xe2, 0xe8};
inline const QColor DarkMetal{0x5a, 0x64, 0x70};
inline const QColor Pink{0xf0, 0x8c, 0xa0};
inline const QColor Bare{0xf2, 0xd6, 0xa4};
inline const QColor Graphite{0x30, 0x30, 0x38};
} // namespace Colour

// Fills the path and outlines it.
void Shape(QPainter &p, const QPainterPath &path, const QColor &fill, qreal line, const QColor &edge = Colour::Outline);
void Box(QPainter &p, const QRectF &rect, const QColor &fill, qreal line, const QColor &edge = Colour::Outline);
void Disc(QPainter &p, const QPointF &centre, qreal radius, const QColor &fill, qreal line,
          const QColor &edge = Colour::Outline);
// A plain stroke without outline, with round ends.
void Stroke(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width);
// A thick stroke drawn as a filled band with an outline.
void Band(QPainter &p, const QPainterPath &path, qreal width, const QColor &fill, qreal line,
          const QColor &edge = Colour::Outline);

QPainterPath Segment(const QPointF &from, const QPointF &to);
QPainterPath Oval(const QPointF &centre, qreal rx, qreal ry);
QPainterPath Polygon(std::initializer_list<QPointF> points);
QPainterPath Star(const QPointF &centre, qreal outer, qreal inner, int points);
QPainterPath Gear(const QPointF &centre, qreal outer, qreal root, int teeth);
// An arrow head with its tip at tip, pointing in the direction of angle
// (degrees, counter-clockwise from the positive x axis as seen on screen).
QPainterPath ArrowHead(const QPointF &tip, qreal angle, qreal length, qreal width);
// A band along an arc of the circle (centre, radius) ending in an arrow head.
QPainterPath CurvedArrow(const QPointF &centre, qreal radius, qreal startAngle, qreal sweep, qreal width);

// Reusable pieces, each drawn inside the given rectangle.
void Folder(QPainter &p, const QRectF &rect, qreal line);
void OpenFolder(QPainter &p, const QRectF &rect, qreal line);
void Landscape(QPainter &p, const QRectF &rect, qreal line);
void Page(QPainter &p, const QRectF &rect, qreal line, bool dashed);
void Notebook(QPainter &p, const QRectF &rect, qreal line);
void Window(QPainter &p, const QRectF &rect, qreal line);
void Cross(QPainter &p, const QPointF &centre, qreal size, qreal line);
void Tiles(QPainter &p, const QRectF &rect, int columns, int rows, qreal gap);
// A pencil from its tip, lying along angle (degrees, on-screen counter-clockwise).
void Pencil(QPainter &p, const QPointF &tip, qreal angle, qreal length, qreal width, qreal line);
void Brush(QPainter &p, const QPointF &tip, qreal angle, qreal length, qreal width, qreal line);

} // namespace ArtworkInk
