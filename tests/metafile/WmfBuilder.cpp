// SPDX-License-Identifier: MIT
#include "WmfBuilder.h"

#include <QtEndian>

namespace {

// Serialises WMF records into a byte stream for tests. The drawing calls lay out their parameters
// as little-endian 16-bit words and pass them to recordBytes(), which appends the record and
// updates the object count and the largest record size. bytes() needs both totals for the standard
// header, so it is called after the records are added. With a bounding box it also puts the
// 22-byte placeable header in front.
void putU16(QByteArray &out, int value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void putU32(QByteArray &out, std::uint32_t value)
{
    putU16(out, static_cast<int>(value & 0xFFFF));
    putU16(out, static_cast<int>(value >> 16));
}

} // namespace

WmfBuilder::WmfBuilder(std::optional<QRect> placeableBox, int unitsPerInch)
    : box_(placeableBox)
    , unitsPerInch_(unitsPerInch)
{
}

WmfBuilder &WmfBuilder::recordBytes(std::uint16_t function, const QByteArray &params)
{
    QByteArray padded = params;
    if (padded.size() % 2)
        padded.append('\0');
    // Sizes are in 16-bit words: two for the size itself, one for the function, then the
    // parameters. A brush with four parameter words gives 7.
    const auto words = static_cast<std::uint32_t>(3 + padded.size() / 2);
    putU32(records_, words);
    putU16(records_, function);
    records_.append(padded);
    maxRecordWords_ = std::max(maxRecordWords_, words);
    const int low = function & 0xFF;
    // Counts the records that create an object: those whose low byte is 0xF7 or more, such as
    // 0x02FC for a brush, and the DIB pattern brush.
    if (low >= 0xF7 || function == 0x0142)
        ++objects_;
    return *this;
}

WmfBuilder &WmfBuilder::record(std::uint16_t function, std::initializer_list<int> words)
{
    QByteArray params;
    for (const int w : words)
        putU16(params, w);
    return recordBytes(function, params);
}

WmfBuilder &WmfBuilder::solidBrush(std::uint32_t colorRef)
{
    return record(0x02FC, {0, low(colorRef), high(colorRef), 0});
}

WmfBuilder &WmfBuilder::pen(int style, int width, std::uint32_t colorRef)
{
    return record(0x02FA, {style, width, 0, low(colorRef), high(colorRef)});
}

WmfBuilder &WmfBuilder::font(int height, const QByteArray &face)
{
    QByteArray params;
    for (const int w : {height, 0, 0, 0, 400})
        putU16(params, w);
    params.append(QByteArray(8, '\0'));
    // At most 31 bytes and a terminating zero; a shorter name is not filled up to 32.
    params.append(face.left(31));
    params.append('\0');
    return recordBytes(0x02FB, params);
}

WmfBuilder &WmfBuilder::select(int index)
{
    return record(0x012D, {index});
}

WmfBuilder &WmfBuilder::rectangle(int left, int top, int right, int bottom)
{
    // WMF stores these parameters last to first, so left comes at the end.
    return record(0x041B, {bottom, right, top, left});
}

WmfBuilder &WmfBuilder::ellipse(int left, int top, int right, int bottom)
{
    return record(0x0418, {bottom, right, top, left});
}

WmfBuilder &WmfBuilder::polygon(const QList<QPoint> &points)
{
    QByteArray params;
    putU16(params, static_cast<int>(points.size()));
    for (const QPoint &p : points) {
        putU16(params, p.x());
        putU16(params, p.y());
    }
    return recordBytes(0x0324, params);
}

WmfBuilder &WmfBuilder::windowOrg(int x, int y)
{
    return record(0x020B, {y, x});
}

WmfBuilder &WmfBuilder::windowExt(int x, int y)
{
    return record(0x020C, {y, x});
}

WmfBuilder &WmfBuilder::textOut(int x, int y, const QByteArray &text)
{
    QByteArray params;
    putU16(params, static_cast<int>(text.size()));
    params.append(text);
    // The pad byte keeps y and x on word boundaries, while the count above stays the unpadded
    // length.
    if (text.size() % 2)
        params.append('\0');
    putU16(params, y);
    putU16(params, x);
    return recordBytes(0x0521, params);
}

QByteArray WmfBuilder::bytes() const
{
    QByteArray out;
    if (box_) {
        putU32(out, 0x9AC6CDD7);
        putU16(out, 0);
        putU16(out, box_->left());
        putU16(out, box_->top());
        putU16(out, box_->left() + box_->width());
        putU16(out, box_->top() + box_->height());
        putU16(out, unitsPerInch_);
        putU32(out, 0);
        std::uint16_t checksum = 0;
        // XOR of the ten words before the checksum, so those 20 bytes must be complete by now.
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<std::uint16_t>(out.constData() + i);
        putU16(out, checksum);
    }
    const QByteArray body = records_ + QByteArray::fromHex("030000000000");
    putU16(out, 1);
    putU16(out, 9);
    putU16(out, 0x0300);
    // Counted in words from the standard header on: its 18 bytes and the body, without the
    // placeable header.
    putU32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    putU16(out, objects_);
    // The closing record is 3 words long and does not pass through recordBytes(), so 3 is the
    // minimum.
    putU32(out, std::max<std::uint32_t>(maxRecordWords_, 3));
    putU16(out, 0);
    return out + body;
}
