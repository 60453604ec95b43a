// SPDX-License-Identifier: MIT
#include "pictures/FitWithin.h"
#include "pictures/JpegThumbnail.h"

#include <cstddef>
#include <cstdint>

// Each input is decoded as a JPEG thumbnail at a few box sizes, from a
// slot's size down to a single pixel; pictures that fit the box, and ones
// larger than the decoder's callers allow, are left, as the picture decoder
// leaves them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    for (const QSize &box : {QSize(96, 72), QSize(7, 5), QSize(1, 1)}) {
        JpegThumbnail::Decode(bytes, [&box](const QSize &own) {
            const QSize target = PictureDecoder::FitWithin(own, box);
            const bool small = qint64(own.width()) * own.height() <= qint64(4096) * 4096;
            return small && target != own ? target : QSize();
        });
    }
    return 0;
}
