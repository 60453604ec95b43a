// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"

#include "resources/ArtworkCanvas.h"
#include "resources/ArtworkGlyphs.h"
#include "resources/ArtworkInk.h"

#include <QPainter>

namespace Artwork {

namespace {

using ArtworkInk::Colour::Dark;
using ArtworkInk::Colour::Face;
using ArtworkInk::Colour::FaceDown;
using ArtworkInk::Colour::Highlight;
using ArtworkInk::Colour::Light;
using ArtworkInk::Colour::Shadow;

// Width of the two frames PaintBevel draws; FaceArea insets the picture by it, so the two must
// change together.
constexpr int Bevel = 2;

// Two nested frames of one pixel: the outer one light on the top and left
// and dark on the bottom and right when up, the other way round when down.
void PaintBevel(QPainter &p, const QSize &size, bool down)
{
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, down ? FaceDown : Face);
    const QColor outerLit = down ? Dark : Light;
    const QColor outerShade = down ? Light : Qt::black;
    const QColor innerLit = down ? Shadow : Highlight;
    const QColor innerShade = down ? Highlight : Shadow;
    p.fillRect(0, 0, w, 1, outerLit);
    p.fillRect(0, 0, 1, h, outerLit);
    // Drawn after the lit edges, so the shade takes the two corners they share, top right and
    // bottom left.
    p.fillRect(0, h - 1, w, 1, outerShade);
    p.fillRect(w - 1, 0, 1, h, outerShade);
    // At a width or height of 2 the outer frame already fills the face, and the inner one would
    // have no length.
    if (w > 2 && h > 2) {
        p.fillRect(1, 1, w - 2, 1, innerLit);
        p.fillRect(1, 1, 1, h - 2, innerLit);
        p.fillRect(1, h - 2, w - 2, 1, innerShade);
        p.fillRect(w - 2, 1, 1, h - 2, innerShade);
    }
}

// The part of a button face the picture may use.
QRect FaceArea(const QSize &size)
{
    // A 24 x 24 button loses 2 + 2 pixels on each side and leaves 16 x 16 for the picture; a 16 x
    // 16 one loses 2 + 1 and leaves 10 x 10.
    const int pad = qMin(size.width(), size.height()) >= 24 ? 2 : 1;
    return QRect(QPoint(0, 0), size).adjusted(Bevel + pad, Bevel + pad, -Bevel - pad, -Bevel - pad);
}

// The disabled look, embossed as the system draws it: the dark
// pixels become grey over a white shadow, the light ones vanish.
QImage Embossed(const QImage &glyph)
{
    QImage mask(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    for (int y = 0; y < glyph.height(); ++y) {
        // Reading the line as QRgb requires a glyph with 32-bit ARGB pixels.
        const QRgb *from = reinterpret_cast<const QRgb *>(glyph.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            const QColor colour = QColor::fromRgba(from[x]);
            // An opaque mid grey of 128 enters the mask, while a light grey of 192 or a faint edge
            // pixel with alpha 80 stays clear. What enters is fully opaque, so the mask has no
            // half tones; its colour comes later from Tinted.
            if (qAlpha(from[x]) > 96 && colour.lightness() < 170) {
                to[x] = qRgba(0, 0, 0, 255);
            }
        }
    }
    // The mask was filled in device pixels. Without the ratio, a 24 x 24 button at ratio 2 would
    // have its 48 x 48 mask drawn at twice the intended size.
    mask.setDevicePixelRatio(glyph.devicePixelRatio());
    return mask;
}

QImage Tinted(const QImage &mask, const QColor &colour)
{
    QImage tinted = mask;
    QPainter p(&tinted);
    // SourceIn keeps the mask's alpha and replaces its colour, so clear pixels stay clear under
    // the fill. The work is done on a copy, which lets DisabledButton tint the same mask twice.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(0, 0), tinted.size()), colour);
    return tinted;
}

} // namespace

const char *Name(Picture which)
{
    switch (which) {
    case Picture::ComHelp:
        return "ComHelp";
    case Picture::ComPrint:
        return "ComPrint";
    case Picture::ComDelete:
        return "ComDelete";
    case Picture::CheDir:
        return "CheDir";
    case Picture::ComShell:
        return "ComShell";
    case Picture::ComReDo:
        return "ComReDo";
    case Picture::ComLeftB:
        return "ComLeftB";
    case Picture::ComRightB:
        return "ComRightB";
    case Picture::ComStop:
        return "ComStop";
    case Picture::ComExit:
        return "ComExit";
    case Picture::ComSet:
        return "ComSet";
    case Picture::CheSize:
        return "CheSize";
    case Picture::CheMyList:
        return "CheMyList";
    case Picture::CheMode:
        return "CheMode";
    case Picture::PutFullWindow:
        return "PutFullWindow";
    case Picture::ComHome:
        return "ComHome";
    case Picture::ComBack:
        return "ComBack";
    case Picture::ComNext:
        return "ComNext";
    case Picture::ComTop:
        return "ComTop";
    case Picture::ComShellFile:
        return "ComShellFile";
    case Picture::ComShellNoFile:
        return "ComShellNoFile";
    case Picture::CheMyListMode:
        return "CheMyListMode";
    case Picture::MyListComDel:
        return "MyListComDel";
    case Picture::QuickComDel:
        return "QuickComDel";
    case Picture::ComFile:
        return "ComFile";
    case Picture::ComDelReg:
        return "ComDelReg";
    case Picture::DragFile:
        return "DragFile";
    case Picture::DragFolder:
        return "DragFolder";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new enumerator has no name here.
    return "";
}

QPixmap Button(Picture which, bool down, const QSize &logicalPx, qreal dpr)
{
    QImage image = ArtworkCanvas::Blank(logicalPx, dpr);
    if (image.isNull()) {
        return {};
    }
    QPainter p(&image);
    PaintBevel(p, logicalPx, down);
    // The shift by one pixel still clears the bevel, because FaceArea leaves at least one pixel of
    // padding inside it.
    const QRect area = FaceArea(logicalPx).translated(down ? QPoint(1, 1) : QPoint(0, 0));
    ArtworkCanvas::PaintPicture(p, which, down, area);
    // The painter has to let go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap DisabledButton(Picture which, const QSize &logicalPx, qreal dpr)
{
    QImage image = ArtworkCanvas::Blank(logicalPx, dpr);
    if (image.isNull()) {
        return {};
    }
    const QRect area = FaceArea(logicalPx);
    // Takes the ratio from the image rather than from dpr, so that both have the one Blank settled
    // on and the mask lines up with the face.
    QImage glyph = ArtworkCanvas::Blank(logicalPx, image.devicePixelRatio());
    {
        // The inner block ends this painter before Embossed reads the pixels.
        QPainter g(&glyph);
        ArtworkCanvas::PaintPicture(g, which, false, area);
    }
    const QImage mask = Embossed(glyph);
    QPainter p(&image);
    PaintBevel(p, logicalPx, false);
    // The light copy goes first, one pixel down and to the right; the grey one then covers it
    // except along the lower right edges, which gives the relief. In the other order the light
    // copy would hide the grey.
    p.drawImage(QPointF(1, 1), Tinted(mask, Light));
    p.drawImage(QPointF(0, 0), Tinted(mask, Shadow));
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap Glyph(Picture which, const QSize &logicalPx, qreal dpr)
{
    QImage image = ArtworkCanvas::Blank(logicalPx, dpr);
    if (image.isNull()) {
        return {};
    }
    QPainter p(&image);
    // With no bevel to keep clear of, the picture gets the whole size instead of FaceArea, and it
    // is the released variant that is drawn.
    ArtworkCanvas::PaintPicture(p, which, false, QRect(QPoint(0, 0), logicalPx));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace Artwork
