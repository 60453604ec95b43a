// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// A BMP read straight to thumbnail size: the stored rows are converted one
// at a time and averaged into boxes of the target size, so the whole
// picture is never held decoded. The pixels it gives are those of Qt's BMP
// reader (its colour scaling, palette and row rules), averaged by area. A
// file whose header it does not read is left to Qt's reader. Reentrant; it
// keeps no state between calls and runs on the thumbnail threads.
namespace BmpThumbnail {

enum class Compression { None, Rle8, Rle4, BitFields };

// What the file and DIB headers say, checked against the file's size.
struct Layout
{
    QSize size;
    bool topDown = false;
    int bitsPerPixel = 0;
    Compression compression = Compression::None;
    // Channel masks of 16-, 24- and 32-bit pixels: red, green, blue, alpha.
    std::array<quint32, 4> masks{};
    bool hasAlpha = false;
    qint64 paletteAt = 0;
    int paletteCount = 0;
    int paletteEntryBytes = 4;
    qint64 pixelsAt = 0;
    qint64 fileSize = 0;
    int headerBytes = 0;
};

// The bytes from the start of a file that ReadLayout needs at most.
constexpr int HeadBytes = 14 + 124 + 12;

// The layout of a BMP whose first bytes are `head` (all of them, or at
// least HeadBytes) in a file of `fileSize` bytes; nothing when the header is
// not one this path reads (other compressions, depths or header sizes).
std::optional<Layout> ReadLayout(QByteArrayView head, qint64 fileSize);

// The working memory of decoding `layout` to `target`: one converted row,
// the column map, the box sums and the result.
qint64 WorkingBytes(const Layout &layout, const QSize &target);

enum class Status { Decoded, NotHandled, Refused };

struct Result
{
    Status status = Status::NotHandled;
    QImage image;
    // The reason of a refusal.
    QString why;
};

// Called with a file offset below which the decoder will not read again,
// so that the pages before it can be given back.
using ReleaseBefore = std::function<void(qint64)>;

// Decodes the whole file `bytes`, of the given layout, to `target` (not
// larger than the picture on either side). Rows missing at the end of the
// file are shown as Qt's reader shows them; a run-length stream that Qt's
// reader follows in its own way (runs leaving their row, cut-off runs)
// gives NotHandled.
Result Decode(QByteArrayView bytes, const Layout &layout, const QSize &target, const ReleaseBefore &release = {});

// Maps the file and decodes it to the size `targetFor` gives for its
// layout; an empty size there, or a header this path does not read, gives
// NotHandled. Pages of the mapping are given back as rows are
// done, so only a small window of the file is ever resident.
Result DecodeFile(QFile &file, const std::function<QSize(const Layout &layout)> &targetFor);

// Whether Qt's reader reads this header too; it has no 52- and 56-byte ones.
bool QtReadsHeader(const Layout &layout);

// Whether a damaged stream of this layout can send the decode to Qt's
// reader, which decodes the whole picture: run-length coded ones.
bool MayFallBack(const Layout &layout);

} // namespace BmpThumbnail
