// SPDX-License-Identifier: MIT
#pragma once

#include <QVector>
#include <cstdint>

namespace metafile {

// A logical pen as the metafile created it.
struct GdiPen
{
    // PS_* style word: line style, end cap, join and pen type.
    std::uint32_t style = 0;
    // Width in logical units; zero draws one device pixel.
    double width = 0;
    // COLORREF, resolved against the palette when drawing.
    std::uint32_t color = 0;
    // PS_USERSTYLE dash lengths in logical units.
    QVector<double> dashes;
    // Cosmetic pens are one device pixel wide whatever the width says.
    bool cosmetic = false;
};

} // namespace metafile
