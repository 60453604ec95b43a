// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// A GIF's first image, decoded straight to a small size. The palette
// indices of each decoded row are averaged into one accumulator per target
// pixel, so the full-size frame is never built: a 4000 x 3000 GIF costs a
// few hundred kilobytes instead of 48 MB. The result matches what Qt's GIF
// reader gives for the first frame (the same logical screen, background,
// transparency and damaged-data behaviour) scaled down by area averaging.
// Reentrant; depends on Qt Core and Gui only.
namespace GifThumbnail {

// The size of the image Qt's reader draws the first frame on: the logical
// screen, or the frame's extent when the screen states no width or height.
// Empty when the file holds no image descriptor.
std::optional<QSize> CanvasSize(QByteArrayView bytes);

// The first image of the GIF in `bytes` at `target` pixels (at most the
// canvas size on each side), in Qt's format for it: ARGB32 when a graphic
// control extension before it names a transparent index, else RGB32. A
// null image, with the reason in `why`, when Qt's reader would give none or
// the file cannot be read.
QImage Decode(QByteArrayView bytes, const QSize &target, QString *why);

// An upper bound of the memory Decode takes besides the file's bytes.
qint64 WorkingBytes(const QSize &canvas, const QSize &target);

} // namespace GifThumbnail
