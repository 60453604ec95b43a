// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/Metafile.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace metafile {

// Where a metafile's picture lies in its own device units, and how large
// those units are; Render maps `device` onto the output image.
struct Frame
{
    QRectF device;
    QSizeF deviceUnitsPerMm;
    Info info;
};

} // namespace metafile

namespace metafile {

// The frame of a picture `device` units large at `deviceUnitsPerMm`; refused
// when empty or absurdly large.
std::optional<Frame> makeFrame(Kind kind, const QRectF &device, const QSizeF &deviceUnitsPerMm, QString *why);

} // namespace metafile
