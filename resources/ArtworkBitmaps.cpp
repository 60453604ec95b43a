// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"
#include "resources/ArtworkCanvas.h"
#include "resources/ArtworkInk.h"

#include <QPainter>

namespace Artwork {

namespace {

using namespace ArtworkInk;

// Builds the numbered bitmaps as fresh images. ResourceBitmap maps a number either to
// SoundPicture, which draws a loudspeaker, sound waves, a note and these letter strokes by hand on
// 48 x 48 pixels, or to SmallPicture, which has ArtworkCanvas paint a shared picture at 24 x 24. A
// number with no case gives a null image.
QPainterPath Letters()
{
    QPainterPath wav;
    wav.moveTo(0, 0);
    wav.lineTo(2, 8);
    wav.lineTo(4, 2.5);
    wav.lineTo(6, 8);
    wav.lineTo(8, 0);
    wav.moveTo(10, 8);
    wav.lineTo(13, 0);
    wav.lineTo(16, 8);
    wav.moveTo(11.2, 5);
    wav.lineTo(14.8, 5);
    wav.moveTo(18, 0);
    wav.lineTo(21, 8);
    wav.lineTo(24, 0);
    return wav;
}

void PaintNote(QPainter &p, const QPointF &head, qreal line)
{
    p.save();
    p.translate(head);
    p.rotate(-22);
    Shape(p, Oval(QPointF(0, 0), 3.2, 2.3), Colour::Red, line, Colour::DarkRed);
    p.restore();
    // The rotation ended with restore, so the stem stands upright beside the tilted head; for a
    // head at (38, 14) its top is (40.6, 3).
    const QPointF top = head + QPointF(2.6, -11);
    QPainterPath stem = Segment(head + QPointF(2.6, -1), top);
    stem.quadTo(top + QPointF(4.5, 2), top + QPointF(4.2, 7));
    Stroke(p, stem, Colour::DarkRed, 1.6);
}

QImage SoundPicture()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xff, 0xff, 0xf2));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on the outermost pixels, so none of it is
    // cut off.
    Box(p, QRectF(0.5, 0.5, 47, 47), Qt::transparent, 1, Colour::Shadow);
    Box(p, QRectF(6, 13, 8, 12), Colour::DarkMetal, 1.2);
    Shape(p, Polygon({{14, 13}, {23, 5}, {23, 33}, {14, 25}}), Colour::Metal, 1.2);
    for (const qreal radius : {5.5, 10.5, 15.5}) {
        QPainterPath wave;
        // The arcs share the centre (23, 19), the middle of the cone's open edge, and run 42
        // degrees either side of horizontal.
        const QRectF circle(23 - radius, 19 - radius, 2 * radius, 2 * radius);
        wave.arcMoveTo(circle, -42);
        wave.arcTo(circle, -42, 84);
        Stroke(p, wave, Colour::Blue, 2.4);
    }
    PaintNote(p, QPointF(38, 14), 1.0);
    Stroke(p, Letters().translated(12, 37), Colour::Navy, 2.2);
    p.end();
    return image;
}

QImage SmallPicture(Picture which, bool onFace)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(onFace ? Colour::Face : QColor(Qt::transparent));
    QPainter p(&image);
    // With a face background the picture keeps a two-pixel margin; without one it uses the full 24
    // pixels.
    ArtworkCanvas::PaintPicture(p, which, false, onFace ? QRect(2, 2, 20, 20) : QRect(0, 0, 24, 24));
    p.end();
    return image;
}

} // namespace

QImage ResourceBitmap(int number)
{
    switch (number) {
    case 1:
        return SoundPicture();
    case 101:
        return SmallPicture(Picture::ComShellFile, true);
    case 102:
        return SmallPicture(Picture::ComShellNoFile, true);
    case 103:
        return SmallPicture(Picture::DragFile, false);
    case 104:
        return SmallPicture(Picture::DragFolder, false);
    default:
        return {};
    }
}

} // namespace Artwork
