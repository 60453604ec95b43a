// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/GifFrame.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace GifThumbnail {

// Premultiplied channels of one colour, as integers; without alpha every
// colour is opaque, as an RGB32 image shows it.
using Channels = std::array<int, 4>;

inline Channels channelsOf(QRgb value, bool alpha)
{
    const QRgb premultiplied = alpha ? qPremultiply(value) : (value | 0xff000000);
    return {qRed(premultiplied), qGreen(premultiplied), qBlue(premultiplied), qAlpha(premultiplied)};
}

// Area averages of canvas rows into the target's pixels, kept as the
// difference from the background so that only drawn pixels cost work.
// Each canvas pixel spreads over at most two target pixels a side, in
// integer weights: a canvas pixel weighs target.width() across, a target
// pixel spans canvas.width() of those.
class BoxAverage
{
public:
    BoxAverage(const Frame &frame, const QSize &target)
        : m_canvas(frame.canvas)
        , m_target(target)
        , m_alpha(frame.hasAlpha())
        , m_background(channelsOf(frame.background, m_alpha))
        , m_sums(std::size_t(target.width()) * target.height() * 4, 0.0f)
        , m_row(std::size_t(target.width()) * 4 + 4, 0)
    {
        for (int index = 0; index < 256; ++index) {
            const Channels channels = channelsOf(frame.colours[index], m_alpha);
            for (int c = 0; c < 4; ++c)
                m_delta[index][c] = channels[c] - m_background[c];
        }
    }

    // Canvas row `y` holds `count` indices from column `x` on. The pixels
    // wholly inside one target column are summed first and weighed once;
    // a pixel across a column boundary is split between the two.
    void addRow(int y, int x, const uchar *indices, int count)
    {
        if (count <= 0)
            return;
        std::fill(m_row.begin(), m_row.end(), 0);
        const qint64 across = m_target.width();
        const qint64 span = m_canvas.width();
        qint64 start = qint64(x) * across;
        qint64 column = start / span;
        qint64 boundary = (column + 1) * span;
        int i = 0;
        while (i < count) {
            const int whole = int(std::min<qint64>(count - i, (boundary - start) / across));
            std::array<int, 4> sum{};
            for (const uchar *index = indices + i; index != indices + i + whole; ++index) {
                const Channels &delta = m_delta[*index];
                for (int c = 0; c < 4; ++c)
                    sum[c] += delta[c];
            }
            int *into = &m_row[std::size_t(column) * 4];
            for (int c = 0; c < 4; ++c)
                into[c] += sum[c] * int(across);
            i += whole;
            start += whole * across;
            if (i < count && start < boundary) {
                const Channels &delta = m_delta[indices[i]];
                const int first = int(boundary - start);
                for (int c = 0; c < 4; ++c) {
                    into[c] += delta[c] * first;
                    into[c + 4] += delta[c] * int(across - first);
                }
                ++i;
                start += across;
            }
            ++column;
            boundary += span;
        }
        spreadRow(y);
    }

    QImage image() const
    {
        QImage image(m_target, m_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return image;
        const double total = double(m_canvas.width()) * m_canvas.height();
        for (int ty = 0; ty < m_target.height(); ++ty) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(ty));
            const float *sums = &m_sums[std::size_t(ty) * m_target.width() * 4];
            for (int tx = 0; tx < m_target.width(); ++tx) {
                std::array<int, 4> value{};
                for (int c = 0; c < 4; ++c)
                    value[c] = std::clamp(int(std::lround(m_background[c] + sums[tx * 4 + c] / total)), 0, 255);
                if (!m_alpha) {
                    line[tx] = qRgb(value[0], value[1], value[2]);
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    value[c] = std::min(value[c], value[3]);
                line[tx] = qUnpremultiply(qRgba(value[0], value[1], value[2], value[3]));
            }
        }
        return image;
    }

private:
    // Adds the reduced row to the one or two target rows canvas row `y`
    // falls on.
    void spreadRow(int y)
    {
        const qint64 down = m_target.height();
        const qint64 span = m_canvas.height();
        const qint64 start = qint64(y) * down;
        const qint64 targetRow = start / span;
        const qint64 first = std::min(down, (targetRow + 1) * span - start);
        addToTargetRow(int(targetRow), float(first));
        if (first < down)
            addToTargetRow(int(targetRow) + 1, float(down - first));
    }

    void addToTargetRow(int targetRow, float weight)
    {
        float *sums = &m_sums[std::size_t(targetRow) * m_target.width() * 4];
        for (std::size_t i = 0; i < std::size_t(m_target.width()) * 4; ++i)
            sums[i] += float(m_row[i]) * weight;
    }

    const QSize m_canvas;
    const QSize m_target;
    const bool m_alpha;
    const Channels m_background;
    std::array<Channels, 256> m_delta{};
    std::vector<float> m_sums;
    std::vector<int> m_row;
};

} // namespace GifThumbnail
