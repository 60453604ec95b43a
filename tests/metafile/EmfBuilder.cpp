// SPDX-License-Identifier: MIT
#include "EmfBuilder.h"

#include <QString>
#include <cstring>

namespace {

// Serialises EMF drawing records into a byte stream for tests. A drawing call builds a body of
// little-endian 32-bit values and hands it to recordBytes(), which appends type, size and body to
// records_ and counts the record. The calls return the builder, so they chain. bytes() comes last:
// it puts a header with the total size and record count before the collected records and an end
// record after them, and leaves the builder unchanged.
void putU32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

EmfBuilder::EmfBuilder(const QRect &frameHimetric, const QRect &boundsPixels)
    : frame_(frameHimetric)
    , bounds_(boundsPixels)
{
}

// Keeps the low 32 bits of each value, so -1 becomes 0xFFFFFFFF and 0x80000008 needs no cast by
// the caller.
QByteArray EmfBuilder::ints(std::initializer_list<std::int64_t> values)
{
    QByteArray out;
    for (const std::int64_t v : values)
        putU32(out, static_cast<std::uint32_t>(v));
    return out;
}

QByteArray EmfBuilder::floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (const float f : values) {
        std::uint32_t raw;
        std::memcpy(&raw, &f, sizeof raw);
        putU32(out, raw);
    }
    return out;
}

EmfBuilder &EmfBuilder::recordBytes(std::uint32_t type, const QByteArray &body)
{
    QByteArray padded = body;
    // EMF record sizes are multiples of 4. The size written below counts this padding and the 8
    // bytes of type and size.
    while (padded.size() % 4)
        padded.append('\0');
    putU32(records_, type);
    putU32(records_, static_cast<std::uint32_t>(8 + padded.size()));
    records_.append(padded);
    ++count_;
    return *this;
}

EmfBuilder &EmfBuilder::record(std::uint32_t type, std::initializer_list<std::int64_t> values)
{
    return recordBytes(type, ints(values));
}

EmfBuilder &EmfBuilder::solidBrush(int index, std::uint32_t colorRef)
{
    return record(39, {index, 0, colorRef, 0});
}

EmfBuilder &EmfBuilder::nullPen()
{
    // The high bit marks a stock object, here number 8, the null pen, so no create record is
    // needed.
    return select(0x80000008);
}

EmfBuilder &EmfBuilder::select(std::uint32_t index)
{
    return record(37, {index});
}

EmfBuilder &EmfBuilder::rectangle(int left, int top, int right, int bottom)
{
    return record(43, {left, top, right, bottom});
}

EmfBuilder &EmfBuilder::ellipse(int left, int top, int right, int bottom)
{
    return record(42, {left, top, right, bottom});
}

EmfBuilder &EmfBuilder::polygon(const QList<QPoint> &points)
{
    QByteArray body = ints({0, 0, 0, 0, static_cast<std::int64_t>(points.size())});
    for (const QPoint &p : points)
        body += ints({p.x(), p.y()});
    return recordBytes(3, body);
}

EmfBuilder &EmfBuilder::font(int index, int height, const QString &face, int escapement)
{
    QByteArray body = ints({index, height, 0, escapement, escapement, 400, 0, 0});
    QByteArray name(64, '\0');
    // At most 31 UTF-16 units, which leaves a zero terminator in the 64-byte name field.
    const QString cut = face.left(31);
    for (qsizetype i = 0; i < cut.size(); ++i) {
        name[2 * i] = static_cast<char>(cut[i].unicode() & 0xFF);
        name[2 * i + 1] = static_cast<char>(cut[i].unicode() >> 8);
    }
    return recordBytes(82, body + name);
}

EmfBuilder &EmfBuilder::textOutW(int x, int y, const QString &text)
{
    // bounds, graphics mode, scales, then the EMRTEXT at offset 36.
    const std::int64_t offString = 76;
    // Type and size take 8 bytes, the fields up to the EMRTEXT 28 and the EMRTEXT 40: the
    // characters start at 76.
    QByteArray body =
        ints({0, 0, -1, -1, 1}) + floats({1, 1}) + ints({x, y, text.size(), offString, 0, 0, 0, -1, -1, 0});
    for (const QChar c : text) {
        body.append(static_cast<char>(c.unicode() & 0xFF));
        body.append(static_cast<char>(c.unicode() >> 8));
    }
    return recordBytes(84, body);
}

QByteArray EmfBuilder::bytes() const
{
    const QByteArray eof = ints({14, 20, 0, 16, 20});
    // Without bounds, a frame 2500 wide gives 2500 * 4 / 100 = 100 pixels.
    const QRect b = bounds_.isNull() ? QRect(0, 0, frame_.width() * 4 / 100, frame_.height() * 4 / 100) : bounds_;
    QByteArray header =
        ints({1, 108, b.left(), b.top(), b.left() + b.width(), b.top() + b.height(), frame_.left(), frame_.top(),
              frame_.left() + frame_.width(), frame_.top() + frame_.height(), 0x464D4520, 0x10000});
    const std::int64_t total = 108 + records_.size() + eof.size();
    // The header and the end record count as records too, hence the 2.
    header += ints({total, count_ + 2});
    header += ints({0});
    header += ints({0, 0, 0, 1000, 1000, 250, 250, 0, 0, 0, 250000, 250000});
    return header + records_ + eof;
}
