// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <cstdint>
#include <initializer_list>
#include <optional>

// Writes WMF record streams for tests: a placeable header when given a
// bounding box, the standard header, the records and the closing EOF.
class WmfBuilder
{
public:
    explicit WmfBuilder(std::optional<QRect> placeableBox = std::nullopt, int unitsPerInch = 96);

    // A record whose parameters are 16-bit words, in file order.
    WmfBuilder &record(std::uint16_t function, std::initializer_list<int> words);
    WmfBuilder &recordBytes(std::uint16_t function, const QByteArray &params);

    // Common records, coordinates in logical units.
    WmfBuilder &solidBrush(std::uint32_t colorRef);
    WmfBuilder &pen(int style, int width, std::uint32_t colorRef);
    WmfBuilder &font(int height, const QByteArray &face);
    WmfBuilder &select(int index);
    WmfBuilder &rectangle(int left, int top, int right, int bottom);
    WmfBuilder &ellipse(int left, int top, int right, int bottom);
    WmfBuilder &polygon(const QList<QPoint> &points);
    WmfBuilder &windowOrg(int x, int y);
    WmfBuilder &windowExt(int x, int y);
    WmfBuilder &textOut(int x, int y, const QByteArray &text);

    QByteArray bytes() const;

    // The words of a 32-bit value (COLORREF, raster operation).
    static int low(std::uint32_t value) { return static_cast<int>(value & 0xFFFF); }
    static int high(std::uint32_t value) { return static_cast<int>(value >> 16); }

private:
    std::optional<QRect> box_;
    int unitsPerInch_;
    QByteArray records_;
    int objects_ = 0;
    std::uint32_t maxRecordWords_ = 0;
};
