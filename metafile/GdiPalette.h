// SPDX-License-Identifier: MIT
#pragma once

#include <QRgb>
#include <QVector>

namespace metafile {

// A logical palette: the colours palette-index COLORREFs refer to.
struct GdiPalette
{
    QVector<QRgb> entries;
};

} // namespace metafile
