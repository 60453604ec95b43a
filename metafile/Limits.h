// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Caps that keep a damaged or hostile metafile from exhausting memory or time.
namespace metafile::limits {

// Output image: at most 64 MB of pixels.
inline constexpr int kMaxTargetSide = 16384;
inline constexpr std::int64_t kMaxTargetPixels = 16LL * 1024 * 1024;
// Natural size of a frame we accept, in 96-dpi pixels per side.
inline constexpr double kMaxNaturalSide = 100000.0;
// A decoded bitmap: at most 64 MB of pixels.
inline constexpr int kMaxBitmapSide = 32768;
inline constexpr std::int64_t kMaxBitmapPixels = 16LL * 1024 * 1024;
// Memory held by the objects of the object table together.
inline constexpr std::int64_t kMaxStoredObjectBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxPatternSide = 2048;
inline constexpr std::int64_t kMaxRecords = 1000000;
inline constexpr std::int64_t kMaxPointsPerRecord = 1000000;
inline constexpr int kMaxObjects = 65536;
inline constexpr int kMaxSaveDepth = 1024;
inline constexpr int kMaxTextChars = 8192;
inline constexpr int kMaxPaletteEntries = 4096;
inline constexpr int kMaxRegionRects = 20000;
// Elements of a clip or drawing path before we stop growing it.
inline constexpr int kMaxPathElements = 1000000;
inline constexpr int kMaxClipElements = 20000;
inline constexpr int kMaxClipRects = 20000;
// Work counted in points, glyphs and decoded pixels.
inline constexpr std::int64_t kMaxWorkUnits = 60000000;
// Painted area counted in output pixels, as a multiple of the image area
// plus a fixed allowance.
inline constexpr std::int64_t kPaintedAreaFactor = 400;
inline constexpr std::int64_t kPaintedAreaAllowance = 100000000;
// Largest font we rasterize, in output pixels.
inline constexpr int kMaxFontPixels = 4096;
// Faces whose installed family the process remembers at once.
inline constexpr int kMaxMappedFaces = 4096;

} // namespace metafile::limits
