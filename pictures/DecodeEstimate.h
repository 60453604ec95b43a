// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/PictureKind.h"

#include <QIODevice>
#include <QSize>
#include <optional>

// How much memory decoding a raster picture takes at most, told from the
// file's own header before anything is decoded. The figures are upper bounds
// of what Qt's readers, libjpeg and the GIF thumbnail decoder allocate, so
// that a small file claiming a huge picture is refused, or held back by the
// thumbnail pool, before it can take that memory.
namespace DecodeEstimate {

// The most working memory one decode may take; a file estimated above it is
// refused. A 50-megapixel progressive JPEG with full-resolution colour needs
// about 480 MB decoded whole and must still load.
constexpr qint64 MaxWorkingBytes = qint64(512) * 1024 * 1024;

// JPEG and GIF files up to this size are read into memory whole before they
// are decoded; larger ones are read from the file as they are decoded.
constexpr qint64 MaxReadInBytes = qint64(64) * 1024 * 1024;

// The working memory of decoding the picture in `device` (of `kind`, whose
// reader states `own` pixels) to `target` pixels: the decoder's own buffers,
// the decoded image and the scaled copy, and the file's bytes where they are
// read in. Reads the header from the start of
// the device and leaves the device where it was.
qint64 RasterBytes(QIODevice &device, PictureKind kind, const QSize &own, const QSize &target);

// A JPEG's stored size from its frame header (what libjpeg, and so Qt's
// reader, states); nothing when the markers up to the first scan hold no
// readable frame header. Leaves the device where it was.
std::optional<QSize> JpegFrameSize(QIODevice &device);

} // namespace DecodeEstimate
