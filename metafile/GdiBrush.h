// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <cstdint>

namespace metafile {

// A logical brush as the metafile created it.
struct GdiBrush
{
    enum class Style { Solid, Null, Hatched, Pattern };
    Style style = Style::Solid;
    // COLORREF of solid and hatched brushes.
    std::uint32_t color = 0x00FFFFFF;
    // HS_* hatch of hatched brushes.
    int hatch = 0;
    // The tile of pattern brushes. Monochrome tiles take the text and
    // background colours when used.
    QImage pattern;
    bool monochrome = false;
};

} // namespace metafile
