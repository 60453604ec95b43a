// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <cstdint>
#include <initializer_list>

// Writes EMF record streams for tests. The reference device has 4 pixels
// per millimetre, so a frame of 2500 hundredths of a millimetre is 100
// device pixels.
class EmfBuilder
{
public:
    // The frame in hundredths of a millimetre; the bounds in device pixels.
    explicit EmfBuilder(const QRect &frameHimetric, const QRect &boundsPixels = QRect());

    // A record whose body is these 32-bit values.
    EmfBuilder &record(std::uint32_t type, std::initializer_list<std::int64_t> values);
    EmfBuilder &recordBytes(std::uint32_t type, const QByteArray &body);

    EmfBuilder &solidBrush(int index, std::uint32_t colorRef);
    EmfBuilder &nullPen();
    EmfBuilder &select(std::uint32_t index);
    EmfBuilder &rectangle(int left, int top, int right, int bottom);
    EmfBuilder &ellipse(int left, int top, int right, int bottom);
    EmfBuilder &polygon(const QList<QPoint> &points);
    EmfBuilder &font(int index, int height, const QString &face, int escapement = 0);
    EmfBuilder &textOutW(int x, int y, const QString &text);

    QByteArray bytes() const;

    static QByteArray floats(std::initializer_list<float> values);
    static QByteArray ints(std::initializer_list<std::int64_t> values);

private:
    QRect frame_;
    QRect bounds_;
    QByteArray records_;
    int count_ = 0;
};
