// SPDX-License-Identifier: MIT
#pragma once

#include "resources/Artwork.h"

#include <QPainter>

// The drawing of each picture in a square of 32 x 32 units, with outlines of
// width line (in units). down selects the checked look of the check boxes
// whose picture shows their state.
namespace ArtworkGlyphs {

constexpr qreal Units = 32.0;

void Paint(QPainter &p, Artwork::Picture which, bool down, qreal line);

} // namespace ArtworkGlyphs
