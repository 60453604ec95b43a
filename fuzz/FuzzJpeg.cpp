// SPDX-License-Identifier: MIT
#include "pictures/JpegThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// The thumbnail size within `box`, as the picture decoder fits it.
QSize fitted(const QSize &own, const QSize &box)
{
    const double scale = std::min(double(box.width()) / own.width(), double(box.height()) / own.height());
    return QSize(std::clamp(int(std::lround(own.width() * scale)), 1, box.width()),
                 std::clamp(int(std::lround(own.height() * scale)), 1, box.height()));
}

} // namespace

// Each input is decoded as a JPEG thumbnail at a few box sizes, from a
// slot's size down to a single pixel; pictures larger than the decoder's
// callers allow are left, as the picture decoder leaves them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    for (const QSize &box : {QSize(96, 72), QSize(7, 5), QSize(1, 1)}) {
        JpegThumbnail::Decode(bytes, [&box](const QSize &own) {
            const bool small = qint64(own.width()) * own.height() <= qint64(4096) * 4096;
            return small ? fitted(own, box) : QSize();
        });
    }
    return 0;
}
