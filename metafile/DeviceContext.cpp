// SPDX-License-Identifier: MIT
#include "metafile/DeviceContext.h"

#include "metafile/Limits.h"

#include <cmath>

namespace metafile {

// Holds the current drawing state and derives from it the transforms and colours that painting
// needs. The setters change the stored state, and pageToDevice computes its matrix from that state
// on each call, so a new map mode, origin or extent counts from the next transform on. Saving
// copies the whole state onto a stack; restoring brings one copy back and drops it and the later
// ones. The device-to-output transform and the units per millimetre lie outside that state, so a
// restore leaves them alone.
DeviceContext::DeviceContext(const QTransform &deviceToOutput, const QSizeF &deviceUnitsPerMm)
    : deviceToOutput_(deviceToOutput)
    , deviceUnitsPerMm_(deviceUnitsPerMm)
{
}

bool DeviceContext::save()
{
    if (saved_.size() >= static_cast<std::size_t>(limits::kMaxSaveDepth))
        return false;
    saved_.push_back(state_);
    return true;
}

bool DeviceContext::restore(int which)
{
    // With three saved states, -1 gives keep = 2, the newest, and 1 gives keep = 0, the oldest.
    // The 64-bit sums cannot overflow for extreme values of `which`.
    const auto depth = static_cast<std::int64_t>(saved_.size());
    std::int64_t keep = 0;
    if (which < 0)
        keep = depth + which;
    else if (which > 0)
        keep = static_cast<std::int64_t>(which) - 1;
    else
        return false;
    if (keep < 0 || keep >= depth)
        return false;
    state_ = std::move(saved_[static_cast<std::size_t>(keep)]);
    saved_.resize(static_cast<std::size_t>(keep));
    return true;
}

QSizeF DeviceContext::fixedScale(int mode) const
{
    double mmPerUnit = 1;
    switch (mode) {
    case gdi::MmLoMetric:
        mmPerUnit = 0.1;
        break;
    case gdi::MmHiMetric:
        mmPerUnit = 0.01;
        break;
    case gdi::MmLoEnglish:
        mmPerUnit = 0.254;
        break;
    case gdi::MmHiEnglish:
        mmPerUnit = 0.0254;
        break;
    case gdi::MmTwips:
        mmPerUnit = 25.4 / 1440;
        break;
    default:
        return {1, 1};
    }
    return {mmPerUnit * deviceUnitsPerMm_.width(), mmPerUnit * deviceUnitsPerMm_.height()};
}

void DeviceContext::setMapMode(int mode)
{
    if (mode < gdi::MmText || mode > gdi::MmAnisotropic)
        return;
    // Going to a scalable mode keeps the scale the old mode had.
    if ((mode == gdi::MmIsotropic || mode == gdi::MmAnisotropic) && state_.mapMode >= gdi::MmLoMetric &&
        state_.mapMode <= gdi::MmTwips) {
        // The extents only matter as a ratio. At 4 device units per mm, MmLoMetric scales by 0.4,
        // so the viewport becomes 400 by -400 over a window of 1000; the minus keeps y pointing
        // up.
        const QSizeF scale = fixedScale(state_.mapMode);
        state_.windowExt = {1000, 1000};
        state_.viewportExt = {1000 * scale.width(), -1000 * scale.height()};
    }
    state_.mapMode = mode;
}

bool DeviceContext::setWindowExt(const QPointF &extent)
{
    // pageToDevice divides by the window extent, so a zero must not get into the state.
    if (extent.x() == 0 || extent.y() == 0)
        return false;
    state_.windowExt = extent;
    return true;
}

bool DeviceContext::setViewportExt(const QPointF &extent)
{
    if (extent.x() == 0 || extent.y() == 0)
        return false;
    state_.viewportExt = extent;
    return true;
}

QTransform DeviceContext::pageToDevice() const
{
    double sx = 1;
    double sy = 1;
    switch (state_.mapMode) {
    case gdi::MmIsotropic:
    case gdi::MmAnisotropic:
        sx = state_.viewportExt.x() / state_.windowExt.x();
        sy = state_.viewportExt.y() / state_.windowExt.y();
        if (state_.mapMode == gdi::MmIsotropic) {
            // Both axes take the smaller scale but keep their own direction: 2 and -0.5 become 0.5
            // and -0.5.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    case gdi::MmText:
        break;
    default: {
        const QSizeF scale = fixedScale(state_.mapMode);
        sx = scale.width();
        sy = -scale.height();
    }
    }
    // device = (page - windowOrg) * scale + viewportOrg
    return QTransform(sx, 0, 0, sy, state_.viewportOrg.x() - state_.windowOrg.x() * sx,
                      state_.viewportOrg.y() - state_.windowOrg.y() * sy);
}

double DeviceContext::outputPerDevice() const
{
    // The length of each transformed unit vector, so a rotation or mirroring in the transform does
    // not change the result.
    const double sx = std::hypot(deviceToOutput_.m11(), deviceToOutput_.m12());
    const double sy = std::hypot(deviceToOutput_.m21(), deviceToOutput_.m22());
    return (sx + sy) / 2;
}

double DeviceContext::outputPerReferencePixel() const
{
    const double unitsPerMm = (deviceUnitsPerMm_.width() + deviceUnitsPerMm_.height()) / 2;
    return outputPerDevice() * unitsPerMm * 25.4 / 96;
}

QColor DeviceContext::color(std::uint32_t colorRef) const
{
    // A high byte of 1 marks a palette index in the low 16 bits: 0x01000003 is entry 3. Otherwise
    // the low byte is red, and the high byte is ignored.
    if ((colorRef >> 24) == 1) {
        const auto index = static_cast<qsizetype>(colorRef & 0xFFFF);
        if (index < state_.palette.entries.size())
            return QColor::fromRgb(state_.palette.entries[index]);
        return Qt::black;
    }
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

} // namespace metafile
