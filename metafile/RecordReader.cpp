// SPDX-License-Identifier: MIT
#include "metafile/RecordReader.h"

#include <cstring>

namespace metafile {

namespace {

// Reads little-endian values from a byte range, either at a moving position or at absolute
// offsets. The moving reads go through take, which checks the length and leaves it to the caller
// to advance. One failure there empties the reader for good, so a caller can read several fields
// and check ok() once at the end. The absolute reads neither move the position nor touch the flag.
std::uint32_t loadLe(const char *p, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(p[i]);
    return value;
}

} // namespace

bool RecordReader::take(qsizetype count)
{
    // The flag is tested as well as the length because a seek after a failure moves the position
    // back without clearing it.
    if (!ok_ || !has(count)) {
        ok_ = false;
        pos_ = bytes_.size();
        return false;
    }
    return true;
}

void RecordReader::seek(qsizetype offset)
{
    // An offset equal to the size is valid and leaves a reader with nothing remaining.
    if (offset < 0 || offset > bytes_.size()) {
        ok_ = false;
        pos_ = bytes_.size();
        return;
    }
    pos_ = offset;
}

void RecordReader::skip(qsizetype count)
{
    if (take(count))
        pos_ += count;
}

std::uint8_t RecordReader::u8()
{
    if (!take(1))
        return 0;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
}

std::uint16_t RecordReader::u16()
{
    if (!take(2))
        return 0;
    const auto value = static_cast<std::uint16_t>(loadLe(bytes_.data() + pos_, 2));
    pos_ += 2;
    return value;
}

std::int16_t RecordReader::i16()
{
    return static_cast<std::int16_t>(u16());
}

std::uint32_t RecordReader::u32()
{
    if (!take(4))
        return 0;
    const auto value = loadLe(bytes_.data() + pos_, 4);
    pos_ += 4;
    return value;
}

std::int32_t RecordReader::i32()
{
    return static_cast<std::int32_t>(u32());
}

float RecordReader::f32()
{
    // The bits are copied rather than converted, and a failed read gives 0.0 from its zero bits.
    const std::uint32_t raw = u32();
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

// The view shares the reader's memory and is valid only as long as that is. A count of zero also
// gives an empty view, so only ok() tells it from a failure.
QByteArrayView RecordReader::bytes(qsizetype count)
{
    if (!take(count))
        return {};
    const QByteArrayView view = bytes_.sliced(pos_, count);
    pos_ += count;
    return view;
}

std::uint16_t RecordReader::u16At(qsizetype offset) const
{
    // With fewer than 2 bytes in the range the bound turns negative, and every offset is refused.
    if (offset < 0 || offset > bytes_.size() - 2)
        return 0;
    return static_cast<std::uint16_t>(loadLe(bytes_.data() + offset, 2));
}

std::uint32_t RecordReader::u32At(qsizetype offset) const
{
    if (offset < 0 || offset > bytes_.size() - 4)
        return 0;
    return loadLe(bytes_.data() + offset, 4);
}

std::int32_t RecordReader::i32At(qsizetype offset) const
{
    return static_cast<std::int32_t>(u32At(offset));
}

QByteArrayView RecordReader::slice(qsizetype offset, qsizetype count) const
{
    // Subtracting the offset from the size avoids the sum of offset and count, which could
    // overflow.
    if (offset < 0 || count < 0 || offset > bytes_.size() || count > bytes_.size() - offset)
        return {};
    return bytes_.sliced(offset, count);
}

} // namespace metafile
