// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <algorithm>
#include <cmath>

namespace PictureDecoder {

// The size a picture of `own` pixels gets inside `box`: proportions kept,
// never enlarged, at least one pixel per side. Header only, so that the
// fuzz targets, which build the thumbnail decoders alone, fit as the
// program does.
inline QSize FitWithin(const QSize &own, const QSize &box)
{
    if (own.width() <= box.width() && own.height() <= box.height())
        return own;
    const QSize bounds = box.expandedTo(QSize(1, 1));
    const double scale = std::min(double(bounds.width()) / own.width(), double(bounds.height()) / own.height());
    const int width = std::clamp(int(std::lround(own.width() * scale)), 1, bounds.width());
    const int height = std::clamp(int(std::lround(own.height() * scale)), 1, bounds.height());
    return QSize(width, height);
}

} // namespace PictureDecoder
