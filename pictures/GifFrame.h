// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QRgb>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace GifThumbnail {

// Qt's reader gives this for indices beyond the colour table.
constexpr QRgb Transparent = 0x00ffffff;
// The widest LZW code; a larger minimum code size is refused.
constexpr int MaxCodeBits = 12;

// Where the first image starts and how Qt's reader draws it.
struct Frame
{
    QSize canvas;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int transparentIndex = -1;
    int minCodeSize = 0;
    // The colour Qt's reader gives each index, as its colour lookup does.
    std::array<QRgb, 256> colours{};
    // What the canvas holds before the frame is drawn.
    QRgb background = 0;
    qsizetype dataAt = 0;

    bool hasAlpha() const { return transparentIndex >= 0; }
    bool coversCanvas() const { return left == 0 && top == 0 && width >= canvas.width() && height >= canvas.height(); }
};

// How far ReadFrame reads: to the first image descriptor, which gives the
// canvas, or on through the local colour table to the image data.
enum class FrameExtent { Descriptor, Data };

// The first frame of the GIF in `bytes`, read the way Qt's reader reads it;
// empty, with the reason in `why` (when given), when Qt's reader would give
// no image.
std::optional<Frame> ReadFrame(QByteArrayView bytes, FrameExtent extent, QString *why);

} // namespace GifThumbnail
