// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QStringList>

// The least work that makes a page of thumbnails of a kind, done directly,
// with the files spread over `threads` threads as the prefetch pool spreads
// them. Each returns a checksum of what it made, so that the work cannot be
// optimised away.
namespace PageFloors {

// libjpeg decoding each JPEG at 1/8 scale.
unsigned long JpegEighths(const QStringList &paths, int threads);

// Each uncompressed 24-bit or 8-bit Windows bitmap mapped into memory and
// averaged in plain boxes straight into its thumbnail within `box`.
unsigned long BitmapBoxes(const QStringList &paths, const QSize &box, int threads);

} // namespace PageFloors
