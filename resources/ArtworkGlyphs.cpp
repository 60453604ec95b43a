// SPDX-License-Identifier: MIT
#include "resources/ArtworkGlyphs.h"

#include "resources/ArtworkInk.h"

using namespace ArtworkInk;
using Artwork::Picture;

namespace ArtworkGlyphs {

namespace {

// Draws the pictures in a square of 32 x 32 units, layering ArtworkInk shapes from back to front.
// Paint picks the drawing function from the Picture value and passes on the outline width, which
// the functions scale up or down for finer and bolder details. The painter must already be scaled
// to these units, as ArtworkCanvas::PaintPicture does. Pen and brush are left changed afterwards,
// so restoring them is the caller's task.
void Help(QPainter &p, qreal line)
{
    Disc(p, QPointF(16, 16), 14, Colour::Blue, line, Colour::DarkBlue);
    QPainterPath mark;
    const QRectF bow(10.5, 6.5, 11, 11);
    mark.arcMoveTo(bow, 165);
    // The negative sweep runs clockwise from 165 to -60 degrees, over the top and down the right
    // side, where the curve to the dot's column takes over.
    mark.arcTo(bow, 165, -225);
    mark.quadTo(16, 17.5, 16, 19.5);
    Stroke(p, mark, Colour::Light, 4.2);
    Disc(p, QPointF(16, 24.8), 2.4, Colour::Light, 0);
}

// The order makes the paper path: the body hides the lower end of the back sheet, and the printed
// sheet, drawn after the body, comes out in front of it.
void Print(QPainter &p, qreal line)
{
    Box(p, QRectF(8, 2, 16, 12), Colour::Paper, line);
    Box(p, QRectF(2, 11, 28, 13), Colour::LightMetal, line);
    Box(p, QRectF(2, 11, 28, 4), Colour::Metal, line);
    Disc(p, QPointF(25.5, 18.5), 1.6, Colour::Green, line * 0.7, Colour::DarkGreen);
    Shape(p, Polygon({QPointF(7, 20), QPointF(25, 20), QPointF(26.5, 30), QPointF(5.5, 30)}), Colour::Paper, line);
    Stroke(p, Segment(QPointF(10, 24), QPointF(22, 24)), Colour::PaperLine, line * 1.2);
    Stroke(p, Segment(QPointF(9.5, 27), QPointF(19, 27)), Colour::PaperLine, line * 1.2);
}

void TrashCan(QPainter &p, qreal line)
{
    Shape(p, Polygon({QPointF(7, 9), QPointF(25, 9), QPointF(23, 30), QPointF(9, 30)}), Colour::Metal, line);
    for (const qreal x : {12.5, 16.0, 19.5}) {
        Stroke(p, Segment(QPointF(x, 12.5), QPointF(x + (x - 16) * 0.12, 26.5)), Colour::DarkMetal, line * 1.3);
    }
    Box(p, QRectF(12.5, 2.5, 7, 3.5), Colour::LightMetal, line);
    // The lid goes last to cover both the rim of the can at y = 9 and the foot of the handle at y
    // = 6.
    Box(p, QRectF(4.5, 5.5, 23, 4), Colour::LightMetal, line);
}

void QuickAccess(QPainter &p, qreal line)
{
    Folder(p, QRectF(2, 5, 25, 21), line);
    // The star comes after the folder because it overlaps the folder's lower right corner.
    Shape(p, Star(QPointF(23, 22.5), 8.8, 3.9, 5), Colour::Red, line, Colour::DarkRed);
}

// Both tips are at the bottom. The brush leans up to the left at 135 degrees and the pencil up to
// the right at 45, so they cross, with the pencil on top.
void PencilAndBrush(QPainter &p, qreal line)
{
    Brush(p, QPointF(27, 28), 135, 31, 5.5, line);
    Pencil(p, QPointF(4, 28), 45, 32, 6.5, line);
}

void FileRemembered(QPainter &p, qreal line)
{
    Page(p, QRectF(4, 2, 19, 27), line, false);
    Landscape(p, QRectF(7, 9, 13, 9), line * 0.8);
    Stroke(p, Segment(QPointF(7.5, 22), QPointF(15, 22)), Colour::PaperLine, line * 1.2);
    Stroke(p, Segment(QPointF(7.5, 25.5), QPointF(13, 25.5)), Colour::PaperLine, line * 1.2);
    Pencil(p, QPointF(16, 29), 45, 20, 5.5, line);
}

// Page and pencil have the same geometry as in FileRemembered, so the two states differ only in
// the dashed sheet and the missing contents.
void NoFile(QPainter &p, qreal line)
{
    Page(p, QRectF(4, 2, 19, 27), line, true);
    Pencil(p, QPointF(16, 29), 45, 20, 5.5, line);
}

// The two arrows are the same shape half a turn apart. One runs clockwise from 200 to 70 degrees,
// the other from 20 to -110, which leaves gaps of 50 degrees for the heads that reach beyond the
// arcs.
void ReDo(QPainter &p, qreal line)
{
    Shape(p, CurvedArrow(QPointF(16, 16), 10, 200, -130, 4.6), Colour::Green, line, Colour::DarkGreen);
    Shape(p, CurvedArrow(QPointF(16, 16), 10, 20, -130, 4.6), Colour::Green, line, Colour::DarkGreen);
}

// The tip may lie on either side of the base, which sets the direction. The upper half is
// repainted in the lit colour, and the outline is drawn separately at the end so that neither fill
// covers its inner half.
void Triangle(QPainter &p, qreal line, qreal tip, qreal base, qreal half, const QColor &fill, const QColor &lit,
              const QColor &edge)
{
    Shape(p, Polygon({QPointF(tip, 16), QPointF(base, 16 - half), QPointF(base, 16 + half)}), fill, 0);
    Shape(p, Polygon({QPointF(tip, 16), QPointF(base, 16 - half), QPointF(base, 16)}), lit, 0);
    Shape(p, Polygon({QPointF(tip, 16), QPointF(base, 16 - half), QPointF(base, 16 + half)}), Qt::transparent, line,
          edge);
}

void PageTriangle(QPainter &p, qreal line, bool right)
{
    // The left version mirrors the right one about x = 16: tip 29 becomes 3 and base 7 becomes 25.
    Triangle(p, line, right ? 29 : 3, right ? 7 : 25, 13, Colour::Blue, Colour::Blue.lighter(140), Colour::DarkBlue);
}

void StopSquare(QPainter &p, qreal line)
{
    Box(p, QRectF(7, 7, 18, 18), Colour::Red, line, Colour::DarkRed);
    Box(p, QRectF(10, 10, 5, 5), QColor(0xf2, 0x7a, 0x6e), 0);
}

void Door(QPainter &p, qreal line)
{
    Box(p, QRectF(9, 3, 15, 26), Colour::Doorway, line, Colour::DarkWood);
    Box(p, QRectF(7.5, 29, 18, 1.5), Colour::DarkWood, 0);
    Shape(p, Polygon({QPointF(9, 3), QPointF(3, 6), QPointF(3, 31), QPointF(9, 29)}), Colour::Wood, line,
          Colour::DarkWood);
    Disc(p, QPointF(7, 18), 1.2, Colour::Yellow, line * 0.6, Colour::DarkWood);
    QPainterPath arrow = Polygon({QPointF(12, 13.5), QPointF(22, 13.5), QPointF(22, 9), QPointF(30.5, 16),
                                  QPointF(22, 23), QPointF(22, 18.5), QPointF(12, 18.5)});
    // Drawn last, the arrow starts inside the doorway and passes over its right edge at x = 24.
    Shape(p, arrow, Colour::Green, line, Colour::DarkGreen);
}

void GearWheel(QPainter &p, qreal line, const QPointF &centre, qreal outer)
{
    QPainterPath gear = Gear(centre, outer, outer * 0.74, 8);
    // A QPainterPath fills by the odd-even rule unless told otherwise, so the inner ellipse
    // becomes a hole that shows the background and gets its own outline.
    gear.addEllipse(centre, outer * 0.3, outer * 0.3);
    Shape(p, gear, Colour::Metal, line, Colour::Outline);
    Stroke(p, Oval(centre, outer * 0.52, outer * 0.52), Colour::LightMetal, line);
}

void Options(QPainter &p, qreal line)
{
    GearWheel(p, line, QPointF(16, 16), 14.5);
}

// Checked shows four columns, unchecked two, in the same area. With the gaps taken off, a tile is
// (23 - 3 * 1.6) / 4 = 4.55 units wide against (23 - 2.2) / 2 = 10.4.
void GridSize(QPainter &p, qreal line, bool down)
{
    Window(p, QRectF(2, 3, 28, 26), line);
    if (down) {
        Tiles(p, QRectF(4.5, 10, 23, 16.5), 4, 3, 1.6);
    } else {
        Tiles(p, QRectF(4.5, 10, 23, 16.5), 2, 3, 2.2);
    }
}

void MyList(QPainter &p, qreal line)
{
    Notebook(p, QRectF(3, 2, 25, 28), line);
    // The lines sit below the label, which ends near y = 15.4, and start at x = 12, just right of
    // the rings that end at 11.
    for (const qreal y : {20.0, 23.5, 27.0}) {
        Stroke(p, Segment(QPointF(12, y), QPointF(24, y)), Colour::DarkGreen, line * 1.1);
    }
}

// Checked draws an arrow that stays inside the window, from one box to the other; unchecked draws
// a smaller window with the arrow leaving it at the upper right.
void DragMode(QPainter &p, qreal line, bool down)
{
    if (down) {
        Window(p, QRectF(2, 3, 28, 26), line);
        Box(p, QRectF(5, 18.5, 6, 6), Colour::Tile, line * 0.8);
        Box(p, QRectF(21, 18.5, 6, 6), Colour::Grass, line * 0.8);
        Shape(p, CurvedArrow(QPointF(16, 22), 7.5, 160, -105, 3.4), Colour::Orange, line);
        return;
    }
    Window(p, QRectF(2, 9, 20, 20), line);
    Box(p, QRectF(5, 17, 6, 6), Colour::Tile, line * 0.8);
    Band(p, Segment(QPointF(10, 21), QPointF(23.5, 7.5)), 4.2, Colour::Orange, line);
    // The band ends slightly inside the base of this head, so drawing the head second hides the
    // joint.
    Shape(p, ArrowHead(QPointF(30, 1.5), 45, 9, 11), Colour::Orange, line);
}

void FramedPicture(QPainter &p, qreal line)
{
    Box(p, QRectF(2, 4, 28, 24), Colour::Wood, line, Colour::DarkWood);
    Landscape(p, QRectF(5.5, 7.5, 21, 17), line);
}

void StepTriangle(QPainter &p, qreal line, bool right, bool bar)
{
    // The triangle moves 2.5 units away from the bar to make room. Pointing right, its tip goes
    // from 27 to 24.5 and overlaps the bar, which starts at 23.5, by one unit.
    const qreal shift = bar ? (right ? -2.5 : 2.5) : 0;
    if (bar) {
        Box(p, QRectF(right ? 23.5 : 3.5, 4, 5, 24), Colour::Green, line, Colour::DarkGreen);
    }
    Triangle(p, line, (right ? 27 : 5) + shift, (right ? 8 : 24) + shift, 12, Colour::Green, Colour::Green.lighter(135),
             Colour::DarkGreen);
}

void SourceSwitch(QPainter &p, qreal line, bool down)
{
    if (down) {
        Notebook(p, QRectF(1.5, 6, 13, 19), line);
    } else {
        Folder(p, QRectF(1, 8, 14, 15), line);
    }
    // The arrow head fills the space between the source on the left, which ends at 15 at most, and
    // the sheet starting at 21.5.
    Shape(p, ArrowHead(QPointF(20.5, 16), 0, 5, 8), Colour::Orange, line);
    Box(p, QRectF(21.5, 7, 9.5, 18), Colour::Paper, line);
    Tiles(p, QRectF(23, 8.5, 6.5, 15), 2, 3, 1.2);
}

void ListDelete(QPainter &p, qreal line)
{
    Box(p, QRectF(4, 2, 19, 27), Colour::Paper, line);
    for (const qreal y : {7.0, 11.0, 15.0, 19.0, 23.0}) {
        Stroke(p, Segment(QPointF(7, y), QPointF(20, y)), Colour::PaperLine, line * 1.2);
    }
    // Same place and size as in FolderDelete, so the two delete pictures match.
    Cross(p, QPointF(22.5, 22.5), 11, line);
}

void FolderDelete(QPainter &p, qreal line)
{
    Folder(p, QRectF(2, 4, 25, 21), line);
    Cross(p, QPointF(22.5, 22.5), 11, line);
}

void Browse(QPainter &p, qreal line)
{
    OpenFolder(p, QRectF(1, 4, 25, 21), line);
    // The handle starts under the rim of the lens, so it has to be painted before the disc. The
    // lens colour has alpha 0xd8, which lets the folder show through faintly.
    Band(p, Segment(QPointF(24, 24), QPointF(29.5, 29.5)), 3.6, Colour::DarkWood, line);
    Disc(p, QPointF(20.5, 20.5), 6.2, QColor(0xc8, 0xe6, 0xff, 0xd8), line * 1.6, Colour::Outline);
}

void ResetSettings(QPainter &p, qreal line)
{
    GearWheel(p, line, QPointF(16, 16), 8.5);
    // The positive sweep turns counter-clockwise from 60 to 310 degrees. The band's inner edge, at
    // radius 12.5 - 1.6 = 10.9, clears the gear's 8.5.
    Shape(p, CurvedArrow(QPointF(16, 16), 12.5, 60, 250, 3.2), Colour::Red, line, Colour::DarkRed);
}

void DragFilePicture(QPainter &p, qreal line)
{
    Page(p, QRectF(5, 2, 22, 28), line, false);
    Landscape(p, QRectF(8, 10, 16, 12), line);
}

void DragFolderPicture(QPainter &p, qreal line)
{
    Folder(p, QRectF(2, 5, 28, 23), line);
}

} // namespace

// Only GridSize, DragMode and SourceSwitch receive down; the other pictures look the same either
// way. There is no default case, so a value without a case paints nothing.
void Paint(QPainter &p, Picture which, bool down, qreal line)
{
    switch (which) {
    case Picture::ComHelp:
        return Help(p, line);
    case Picture::ComPrint:
        return Print(p, line);
    case Picture::ComDelete:
        return TrashCan(p, line);
    case Picture::CheDir:
        return QuickAccess(p, line);
    case Picture::ComShell:
        return PencilAndBrush(p, line);
    case Picture::ComReDo:
        return ReDo(p, line);
    case Picture::ComLeftB:
        return PageTriangle(p, line, false);
    case Picture::ComRightB:
        return PageTriangle(p, line, true);
    case Picture::ComStop:
        return StopSquare(p, line);
    case Picture::ComExit:
        return Door(p, line);
    case Picture::ComSet:
        return Options(p, line);
    case Picture::CheSize:
        return GridSize(p, line, down);
    case Picture::CheMyList:
        return MyList(p, line);
    case Picture::CheMode:
        return DragMode(p, line, down);
    case Picture::PutFullWindow:
        return FramedPicture(p, line);
    case Picture::ComHome:
        return StepTriangle(p, line, false, true);
    case Picture::ComBack:
        return StepTriangle(p, line, false, false);
    case Picture::ComNext:
        return StepTriangle(p, line, true, false);
    case Picture::ComTop:
        return StepTriangle(p, line, true, true);
    case Picture::ComShellFile:
        return FileRemembered(p, line);
    case Picture::ComShellNoFile:
        return NoFile(p, line);
    case Picture::CheMyListMode:
        return SourceSwitch(p, line, down);
    case Picture::MyListComDel:
        return ListDelete(p, line);
    case Picture::QuickComDel:
        return FolderDelete(p, line);
    case Picture::ComFile:
        return Browse(p, line);
    case Picture::ComDelReg:
        return ResetSettings(p, line);
    case Picture::DragFile:
        return DragFilePicture(p, line);
    case Picture::DragFolder:
        return DragFolderPicture(p, line);
    }
}

} // namespace ArtworkGlyphs
