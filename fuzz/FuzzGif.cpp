// SPDX-License-Identifier: MIT
#include "pictures/FitWithin.h"
#include "pictures/GifThumbnail.h"

#include <cstddef>
#include <cstdint>

// Each input is decoded as a GIF thumbnail at a few box sizes, from a
// slot's size down to a single pixel.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const std::optional<QSize> canvas = GifThumbnail::CanvasSize(bytes);
    if (!canvas || canvas->isEmpty())
        return 0;
    for (const QSize &box : {QSize(96, 72), QSize(7, 5), QSize(1, 1)}) {
        const QSize target = PictureDecoder::FitWithin(*canvas, box);
        if (target.width() < canvas->width() || target.height() < canvas->height())
            GifThumbnail::Decode(bytes, target, nullptr);
    }
    return 0;
}
