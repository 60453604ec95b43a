// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/FitWithin.h"
#include "pictures/PictureLoader.h"

#include <QRect>

// Reading one picture file, whole or at thumbnail size. Reentrant: the
// thumbnail prefetch runs it on worker threads.
namespace PictureDecoder {

// Pictures beyond these are refused before anything is decoded, so that a
// small hostile file cannot make us allocate or compute for long.
constexpr int MaxSide = 32768;
constexpr qint64 MaxDecodedBytes = qint64(256) * 1024 * 1024;
// Metafiles and cursors are read into memory whole; larger files are refused.
constexpr qint64 MaxInMemoryFileBytes = qint64(256) * 1024 * 1024;

// The working memory decoding the file at `path` within `boxPx` is
// estimated to take, from the file's header; 0 when the decoder would refuse
// the file before decoding anything.
qint64 ThumbnailWorkingBytes(const QString &path, const QSize &boxPx);

// The picture of the file at `path`, decoded whole when `boxPx` is not
// valid, else fitted within `boxPx`. The format is found from the content.
// A metafile whose whole image would pass the caps is refused, or given
// with its bytes and sizes but no image, to be drawn part by part.
enum class LargeMetafile { Refuse, PlayInParts };
std::optional<Picture> Decode(const QString &path, const QSize &boxPx, QString *why,
                              LargeMetafile large = LargeMetafile::Refuse);

// The rectangle `part` of the metafile picture `picture` drawn at its own
// pixel size; a null image when the part is empty or cannot be drawn.
QImage PlayPart(const Picture &picture, const QRect &part);

} // namespace PictureDecoder
