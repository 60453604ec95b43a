// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/GdiBrush.h"
#include "metafile/GdiFont.h"
#include "metafile/GdiPalette.h"
#include "metafile/GdiPen.h"

#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <optional>

namespace metafile {

// GDI values the players use by number.
namespace gdi {
enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };
enum BkMode { Transparent = 1, Opaque = 2 };
enum PolyFill { Alternate = 1, Winding = 2 };
enum Rop2 { R2Black = 1, R2Not = 6, R2XorPen = 7, R2Nop = 11, R2CopyPen = 13, R2White = 16 };
enum TextAlign : std::uint32_t {
    TaUpdateCp = 1,
    TaRight = 2,
    TaCenter = 6,
    TaBottom = 8,
    TaBaseline = 24,
    TaHorizontalMask = 6,
    TaVerticalMask = 24
};
} // namespace gdi

// The drawing state that SaveDC saves and RestoreDC brings back.
struct DcState
{
    int mapMode = gdi::MmText;
    QPointF windowOrg{0, 0};
    QPointF windowExt{1, 1};
    QPointF viewportOrg{0, 0};
    QPointF viewportExt{1, 1};
    // EMF world transform, logical to page space.
    QTransform world;

    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    GdiPalette palette;

    std::uint32_t textColor = 0x000000;
    std::uint32_t bkColor = 0xFFFFFF;
    int bkMode = gdi::Opaque;
    std::uint32_t textAlign = 0;
    int polyFillMode = gdi::Alternate;
    int rop2 = gdi::R2CopyPen;
    bool arcCounterClockwise = true;
    double miterLimit = 10;
    // In logical units.
    QPointF currentPos;

    // Clip area in output pixels; none means the whole picture. A region
    // keeps combining many clip rectangles cheap.
    std::optional<QRegion> clip;
    // Changes whenever the clip changes, so the painter is updated only then.
    std::uint64_t clipSerial = 0;
};

} // namespace metafile
