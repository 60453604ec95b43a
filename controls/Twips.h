// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>
#include <cmath>
#include <cstdint>

// Positions and sizes are kept in twips (1/1440 inch): 15 twips are one
// device-independent pixel at 100 % scale.
namespace Twips {
constexpr int PerPixel = 15;

inline int ToPx(int twips)
{
    return static_cast<int>(std::lround(twips / double(PerPixel)));
}
inline int FromPx(int px)
{
    return px * PerPixel;
}
inline QRect ToPxRect(int left, int top, int width, int height)
{
    return QRect(ToPx(left), ToPx(top), ToPx(width), ToPx(height));
}
} // namespace Twips

// Colour numbers as the program writes them: &H00BBGGRR&, and from
// &H80000000& up the system colours (the low byte picks the colour).
namespace ColourNumber {
constexpr std::uint32_t ButtonFace = 0x8000000F;
constexpr std::uint32_t Filled = 0x00C0FFC0;
constexpr std::uint32_t Marked = 0x008080FF;
constexpr std::uint32_t Empty = 0x00C0C0C0;

QColor ToColor(std::uint32_t number);
} // namespace ColourNumber
