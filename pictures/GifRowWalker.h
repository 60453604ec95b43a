// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/GifFrame.h"

#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <vector>

namespace GifThumbnail {

// Places decoded indices on the canvas rows as Qt's reader does: a row of
// the frame's width at a time, pixels right of the screen dropped, rows
// past the frame's bottom still drawn down to the screen's bottom, the four
// passes of an interlaced image over the rows of the frame inside the
// screen. While an interlaced image without transparency comes in, each row
// is also copied into the rows below it that later passes fill, so an image
// cut short shows those copies.
class RowWalker
{
public:
    struct Sink
    {
        // Data row `index` is complete and lies on canvas row `y`.
        std::function<void(int index, int y, const uchar *row, int count)> row;
        // Canvas row `y` is copied into canvas row `to`.
        std::function<void(int y, int to)> copy;
    };

    RowWalker(const Frame &frame, Sink sink)
        : m_left(frame.left)
        , m_top(frame.top)
        , m_width(frame.width)
        , m_screenWidth(frame.canvas.width())
        , m_screenHeight(frame.canvas.height())
        , m_bottom(std::max(0, std::min(frame.top + frame.height, m_screenHeight) - 1))
        , m_copyRows(frame.interlaced && !frame.hasAlpha())
        , m_pass(frame.interlaced ? 1 : 0)
        , m_x(frame.left)
        , m_y(frame.top)
        , m_row(std::max(0, std::min(m_width, m_screenWidth - m_left)))
        , m_sink(std::move(sink))
    {
    }

    void operator()(uchar index)
    {
        if (m_x < m_screenWidth && rowShown())
            m_row[m_x - m_left] = index;
        if (++m_x >= m_left + m_width)
            endRow();
    }

    // How many of the next pixels are dropped: those up to the row's end
    // once the row has passed the screen's right edge.
    int droppedAhead() const { return m_x >= m_screenWidth ? m_left + m_width - m_x : 0; }

    // Passes `count` pixels that are dropped.
    void skip(int count)
    {
        m_x += count;
        if (m_x >= m_left + m_width)
            endRow();
    }

    // Nothing more can reach the canvas.
    bool frozen() const { return !rowShown(); }
    bool rowShown() const { return m_left < m_screenWidth && m_y < m_screenHeight; }
    int y() const { return m_y; }
    // The pixels of the row being filled that lie on the canvas.
    int partialCount() const { return rowShown() ? std::min(m_x, m_screenWidth) - m_left : 0; }
    const uchar *partialRow() const { return m_row.data(); }
    int rowsDone() const { return m_rowsDone; }

private:
    void endRow()
    {
        if (rowShown()) {
            m_sink.row(m_rowsDone, m_y, m_row.data(), int(m_row.size()));
            nextY();
        }
        ++m_rowsDone;
        m_x = m_left;
    }

    void copyDown(int rows)
    {
        if (!m_copyRows)
            return;
        for (int i = 1; i <= std::min(rows, m_bottom - m_y); ++i)
            m_sink.copy(m_y, m_y + i);
    }

    void nextY()
    {
        switch (m_pass) {
        case 0:
            ++m_y;
            break;
        case 1:
            copyDown(7);
            m_y += 8;
            if (m_y > m_bottom)
                startPassAfterFirst();
            break;
        case 2:
            copyDown(3);
            m_y += 8;
            if (m_y > m_bottom) {
                m_pass = 3;
                m_y = m_top + 2;
                if (m_y > m_bottom) {
                    m_pass = 4;
                    m_y = m_top + 1;
                }
            }
            break;
        case 3:
            copyDown(1);
            m_y += 4;
            if (m_y > m_bottom) {
                m_pass = 4;
                m_y = m_top + 1;
            }
            break;
        default:
            m_y += 2;
            break;
        }
    }

    // Frames of fewer than 5 or 3 rows skip passes as Qt's reader does,
    // the shortest going on row by row.
    void startPassAfterFirst()
    {
        m_pass = 2;
        m_y = m_top + 4;
        if (m_y > m_bottom) {
            m_y = m_top + 2;
            if (m_y > m_bottom) {
                m_pass = 0;
                m_y = m_top + 1;
            }
        }
    }

    const int m_left;
    const int m_top;
    const int m_width;
    const int m_screenWidth;
    const int m_screenHeight;
    const int m_bottom;
    const bool m_copyRows;
    int m_pass;
    int m_x;
    int m_y;
    int m_rowsDone = 0;
    std::vector<uchar> m_row;
    Sink m_sink;
};

} // namespace GifThumbnail
