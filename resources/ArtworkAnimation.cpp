// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"

#include <QPainter>
#include <QtMath>

namespace Artwork {

namespace {

// The 16 standard colours; the pictures use no others.
namespace Vga {
// Draws one 32 x 32 picture of a waving, talking face at a time. AnimationFrame turns a picture
// number into a zero-based frame and paints shadow, face, arm and sparkle in that order, so later
// parts cover earlier ones. The painters keep no state between calls: the frame number alone fixes
// the pose, and ArmAngle drives both the arm and the mouth.
const QColor Black(0x00, 0x00, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Olive(0x80, 0x80, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Silver(0xc0, 0xc0, 0xc0);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Red(0xff, 0x00, 0x00);
const QColor Yellow(0xff, 0xff, 0x00);
const QColor Aqua(0x00, 0xff, 0xff);
const QColor White(0xff, 0xff, 0xff);
} // namespace Vga

constexpr int FrameCount = 12;

// A waving hand: four swings per cycle, three cycles in the twelve pictures.
constexpr int ArmAngle[FrameCount] = {70, 45, 20, 45, 70, 45, 20, 45, 70, 45, 20, 45};

void PaintArm(QPainter &p, int frame)
{
    const QPointF shoulder(20, 22);
    const qreal a = qDegreesToRadians(qreal(ArmAngle[frame]));
    // The sine is negated because y grows downwards: 70 degrees puts the hand near (22.7, 14.5),
    // 20 degrees near (27.5, 19.3).
    const QPointF hand = shoulder + QPointF(8 * qCos(a), -8 * qSin(a));
    p.setPen(QPen(Vga::Black, 2));
    p.drawLine(shoulder, hand);
    p.setPen(Vga::Black);
    p.setBrush(Vga::White);
    p.drawEllipse(hand, 2.5, 2.5);
}

void PaintFace(QPainter &p, int frame)
{
    p.setPen(Vga::Black);
    p.setBrush(Vga::Yellow);
    p.drawEllipse(QPointF(13, 19), 9.5, 9.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Vga::Red);
    p.drawRect(6, 21, 2, 1);
    p.drawRect(18, 21, 2, 1);
    p.setBrush(Vga::Black);
    // Frame 6, which is picture 7, shuts the eyes by swapping the 2 x 3 blocks for flat 3 x 1
    // bars.
    if (frame == 6) {
        p.drawRect(8, 17, 3, 1);
        p.drawRect(15, 17, 3, 1);
    } else {
        p.drawRect(9, 15, 2, 3);
        p.drawRect(15, 15, 2, 3);
    }
    // The mouth opens when the arm is lowest, at frames 2, 6 and 10.
    const bool talking = ArmAngle[frame] == 20;
    p.setPen(Vga::Maroon);
    p.setBrush(talking ? Vga::Red : Qt::NoBrush);
    if (talking) {
        p.drawEllipse(QRect(10, 21, 6, 4));
    } else {
        // drawArc counts in sixteenths of a degree; 200 to 340 degrees passes through the bottom,
        // giving a smile.
        p.drawArc(QRect(9, 19, 8, 5), 200 * 16, 140 * 16);
    }
}

// A sparkle that goes once round the picture: no two pictures are alike.
void PaintSparkle(QPainter &p, int frame)
{
    const qreal a = qDegreesToRadians(90.0 - frame * 30.0);
    const QPoint centre = QPointF(16 + 12.5 * qCos(a), 16 - 12.5 * qSin(a)).toPoint();
    p.setPen(Qt::NoPen);
    p.setBrush(frame % 2 == 0 ? Vga::Aqua : Vga::White);
    p.drawRect(centre.x() - 2, centre.y(), 5, 1);
    p.drawRect(centre.x(), centre.y() - 2, 1, 5);
    p.setBrush(Vga::Navy);
    p.drawRect(centre.x(), centre.y(), 1, 1);
}

void PaintShadow(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Vga::Grey);
    p.drawEllipse(QRect(5, 28, 17, 3));
    p.setBrush(Vga::Olive);
    p.drawRect(11, 28, 5, 1);
}

} // namespace

QImage AnimationFrame(int n)
{
    if (n < 1 || n > FrameCount) {
        return {};
    }
    const int frame = n - 1;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Vga::Silver);
    QPainter p(&image);
    // Smoothed edges would blend in colours from outside the palette.
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintShadow(p);
    PaintFace(p, frame);
    PaintArm(p, frame);
    PaintSparkle(p, frame);
    p.end();
    return image;
}

} // namespace Artwork
