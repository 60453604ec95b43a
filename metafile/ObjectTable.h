// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/GdiBrush.h"
#include "metafile/GdiFont.h"
#include "metafile/GdiPalette.h"
#include "metafile/GdiPen.h"
#include "metafile/GdiRegion.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace metafile {

// What a table slot can hold; monostate marks an object we cannot use but
// that still takes its slot so that later indices stay right.
using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, GdiPalette, GdiRegion>;

// The metafile's object handles. WMF puts a new object into the lowest free
// slot; EMF names the slot. The table never grows past limits::kMaxObjects,
// and the memory its objects hold (pattern pixels, region outlines, palette
// entries) stays within limits::kMaxStoredObjectBytes: an object beyond that
// is kept as an unusable placeholder.
class ObjectTable
{
public:
    explicit ObjectTable(int expectedSize);

    // Lowest free slot (WMF); -1 when the table is full.
    int add(GdiObject object);
    // A named slot (EMF); false when the index is out of range.
    bool put(std::uint32_t index, GdiObject object);
    const GdiObject *get(std::uint32_t index) const;
    void remove(std::uint32_t index);

    // Whether a pattern of this many pixels still fits the budget.
    bool canStorePixels(std::int64_t pixels) const;

private:
    static std::int64_t bytesOf(const GdiObject &object);
    // The object itself, or a placeholder when it does not fit.
    GdiObject admit(GdiObject object);
    void release(std::size_t index);

    std::vector<std::optional<GdiObject>> slots_;
    std::int64_t storedBytes_ = 0;
};

} // namespace metafile
