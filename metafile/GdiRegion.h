// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>

namespace metafile {

// A region object: the area as a fill path in the units it was created in.
struct GdiRegion
{
    QPainterPath area;
};

} // namespace metafile
