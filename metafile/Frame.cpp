// SPDX-License-Identifier: MIT
#include "metafile/Frame.h"

#include "metafile/Limits.h"

#include <cmath>

namespace metafile {

// Converts the device rectangle to millimetres, checks that size, then derives the himetric and
// 96-dpi sizes from it; a refusal returns nullopt and fills why unless it is null.
std::optional<Frame> makeFrame(Kind kind, const QRectF &device, const QSizeF &deviceUnitsPerMm, QString *why)
{
    auto refuse = [why](const char *text) {
        if (why)
            *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    const double mmW = device.width() / deviceUnitsPerMm.width();
    const double mmH = device.height() / deviceUnitsPerMm.height();
    // A zero deviceUnitsPerMm gives infinity or NaN here. NaN would slip through the comparisons
    // below, so this test comes first.
    if (!std::isfinite(mmW) || !std::isfinite(mmH) || !std::isfinite(device.x()) || !std::isfinite(device.y()))
        return refuse("picture frame is not a number");
    if (mmW <= 0 || mmH <= 0)
        return refuse("picture frame is empty");
    const double pxW = mmW * 96 / 25.4;
    const double pxH = mmH * 96 / 25.4;
    // This cap also keeps the int casts below in range: 100000 pixels is about 2645833 hundredths
    // of a millimetre.
    if (pxW > limits::kMaxNaturalSide || pxH > limits::kMaxNaturalSide)
        return refuse("picture frame is too large");
    Frame frame;
    frame.device = device;
    frame.deviceUnitsPerMm = deviceUnitsPerMm;
    frame.info.kind = kind;
    // A 210 mm width gives 21000 here and 794 natural pixels; tiny sizes round up to 1.
    frame.info.sizeHimetric = QSize(std::max(1, static_cast<int>(std::lround(mmW * 100))),
                                    std::max(1, static_cast<int>(std::lround(mmH * 100))));
    frame.info.naturalPixels =
        QSize(std::max(1, static_cast<int>(std::lround(pxW))), std::max(1, static_cast<int>(std::lround(pxH))));
    return frame;
}

} // namespace metafile
