// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace metafile {

// Little-endian reader over a byte range that never reads outside it. A read
// past the end yields zero and marks the reader as failed; the flag stays set.
class RecordReader
{
public:
    RecordReader() = default;
    explicit RecordReader(QByteArrayView bytes)
        : bytes_(bytes)
    {
    }

    qsizetype size() const { return bytes_.size(); }
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return bytes_.size() - pos_; }
    bool ok() const { return ok_; }
    bool has(qsizetype count) const { return count >= 0 && count <= remaining(); }

    void seek(qsizetype offset);
    void skip(qsizetype count);

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    std::int32_t i32();
    float f32();
    // The next `count` bytes, or an empty view (and failure) when fewer remain.
    QByteArrayView bytes(qsizetype count);

    // Reads at an absolute offset without moving; zero when out of range.
    std::uint16_t u16At(qsizetype offset) const;
    std::uint32_t u32At(qsizetype offset) const;
    std::int32_t i32At(qsizetype offset) const;
    // `count` bytes at `offset`, or an empty view when they are not all there.
    QByteArrayView slice(qsizetype offset, qsizetype count) const;
    QByteArrayView all() const { return bytes_; }

private:
    bool take(qsizetype count);

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace metafile
