// SPDX-License-Identifier: MIT
#include "pictures/BmpThumbnail.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A thumbnail box as the program's pages use them, and the extremes.
const QSize Boxes[] = {QSize(1, 1), QSize(7, 5), QSize(73, 47), QSize(1000, 1000)};

QSize fitted(const QSize &own, const QSize &box)
{
    return own.scaled(box, Qt::KeepAspectRatio).boundedTo(own).expandedTo(QSize(1, 1));
}

} // namespace

// Reads the layout of every input and decodes it to a few sizes. Beyond the
// sanitizers' findings, a decode must give an image of the size asked for,
// and give back only offsets that grow and stay inside the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const qsizetype headBytes = std::min<qsizetype>(bytes.size(), BmpThumbnail::HeadBytes);
    const std::optional<BmpThumbnail::Layout> layout = BmpThumbnail::ReadLayout(bytes.first(headBytes), bytes.size());
    if (!layout)
        return 0;
    for (const QSize &box : Boxes) {
        const QSize target = fitted(layout->size, box);
        qint64 released = 0;
        const BmpThumbnail::Result result =
            BmpThumbnail::Decode(bytes, *layout, target, [&released, &bytes](qint64 before) {
                if (before < released || before > bytes.size())
                    std::abort();
                released = before;
            });
        if (result.status == BmpThumbnail::Status::Decoded && result.image.size() != target)
            std::abort();
    }
    return 0;
}
