// SPDX-License-Identifier: MIT
#include "metafile/ObjectTable.h"

#include "metafile/Limits.h"

#include <algorithm>

namespace metafile {

// Keeps the objects a metafile creates in numbered slots and counts the memory they hold. Objects
// enter through add or put, both of which pass them through admit, and leave through release, so
// storedBytes_ always matches the slots' contents. An empty slot is free, while one holding
// monostate is taken but unusable. The expected size is only a starting point, clamped to the
// limit, since add and put grow the table.
ObjectTable::ObjectTable(int expectedSize)
{
    slots_.resize(static_cast<std::size_t>(std::clamp(expectedSize, 0, limits::kMaxObjects)));
}

// An estimate, but it must give the same figure when an object is admitted and when it is
// released, or the total drifts. A region of one rectangle has 5 path elements and counts as 160
// bytes.
std::int64_t ObjectTable::bytesOf(const GdiObject &object)
{
    if (const auto *brush = std::get_if<GdiBrush>(&object))
        return static_cast<std::int64_t>(brush->pattern.sizeInBytes());
    if (const auto *region = std::get_if<GdiRegion>(&object))
        return static_cast<std::int64_t>(region->area.elementCount()) * 32;
    if (const auto *palette = std::get_if<GdiPalette>(&object))
        return palette->entries.size() * 4;
    if (const auto *pen = std::get_if<GdiPen>(&object))
        return pen->dashes.size() * 8;
    return 0;
}

bool ObjectTable::canStorePixels(std::int64_t pixels) const
{
    return pixels * 4 <= limits::kMaxStoredObjectBytes - storedBytes_;
}

// An object over budget adds nothing to the total and comes back as monostate, so its slot is
// still used up.
GdiObject ObjectTable::admit(GdiObject object)
{
    const std::int64_t bytes = bytesOf(object);
    if (bytes > limits::kMaxStoredObjectBytes - storedBytes_)
        return std::monostate{};
    storedBytes_ += bytes;
    return object;
}

void ObjectTable::release(std::size_t index)
{
    if (slots_[index])
        storedBytes_ -= bytesOf(*slots_[index]);
    slots_[index].reset();
}

int ObjectTable::add(GdiObject object)
{
    // WMF records refer to objects by the slot this search picks: with slots 0 to 2 taken and 1
    // removed, the next object must land in 1.
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const auto &slot) { return !slot.has_value(); });
    if (free == slots_.end()) {
        if (slots_.size() >= static_cast<std::size_t>(limits::kMaxObjects))
            return -1;
        slots_.emplace_back();
        free = slots_.end() - 1;
    }
    *free = admit(std::move(object));
    return static_cast<int>(free - slots_.begin());
}

bool ObjectTable::put(std::uint32_t index, GdiObject object)
{
    if (index >= static_cast<std::uint32_t>(limits::kMaxObjects))
        return false;
    if (index >= slots_.size())
        slots_.resize(index + 1);
    // The old object's bytes are given back first, so that its replacement can use them.
    release(index);
    slots_[index] = admit(std::move(object));
    return true;
}

// The pointer leads into the slot vector, so it must not be kept across add, put or remove. A
// placeholder gives a non-null pointer that matches none of the usable types.
const GdiObject *ObjectTable::get(std::uint32_t index) const
{
    if (index >= slots_.size() || !slots_[index])
        return nullptr;
    return &*slots_[index];
}

void ObjectTable::remove(std::uint32_t index)
{
    if (index < slots_.size())
        release(index);
}

} // namespace metafile
