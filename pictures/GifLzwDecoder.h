// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/GifFrame.h"

#include <QtGlobal>
#include <array>

namespace GifThumbnail {

// GIF's variable-width LZW, with Qt's handling of broken streams: a clear
// code right after another resets nothing, the first code after a clear is
// taken as it is, a code beyond the table repeats the previous string, and
// a chain through an entry not yet made, through itself or longer than the
// stack is broken.
class LzwDecoder
{
public:
    static constexpr int TableSize = 1 << MaxCodeBits;
    static constexpr int StackSize = 2 * TableSize;

    explicit LzwDecoder(int minCodeSize)
        : m_minCodeSize(minCodeSize)
        , m_clear(1 << minCodeSize)
    {
        for (int code = 0; code < m_clear; ++code) {
            m_suffix[code] = quint16(code);
            m_root[code] = quint16(code);
            m_length[code] = 1;
        }
        reset();
    }

    bool ended() const { return m_ended; }

    // Feeds one byte of image data, giving each decoded index to `out`;
    // false when the byte completes a broken code. A string that `out`
    // drops whole (pixels right of the screen) is only counted.
    template <class Out> bool feed(uchar byte, Out &out)
    {
        if (m_ended)
            return true;
        m_accumulator |= quint32(byte) << m_bitCount;
        m_bitCount += 8;
        while (m_bitCount >= m_codeSize) {
            const int code = int(m_accumulator & ((1u << m_codeSize) - 1));
            m_bitCount -= m_codeSize;
            m_accumulator >>= m_codeSize;
            if (code == m_clear) {
                if (!m_needFirst)
                    reset();
                m_needFirst = true;
            } else if (code == m_clear + 1) {
                m_ended = true;
                return true;
            } else if (m_needFirst) {
                m_first = m_old = quint16(code);
                m_needFirst = false;
                out(uchar(code));
            } else if (!expand(code, out)) {
                return false;
            }
        }
        return true;
    }

private:
    void reset()
    {
        m_codeSize = m_minCodeSize + 1;
        m_maxCodeSize = 2 * m_clear;
        m_nextCode = m_clear + 2;
    }

    template <class Out> bool expand(int code, Out &out)
    {
        const int incoming = code;
        if (code >= m_clear + 2 && code < m_nextCode && m_length[code] > 0 && m_length[code] <= out.droppedAhead()) {
            m_first = m_root[code];
            addEntry();
            m_old = quint16(incoming);
            out.skip(m_length[code]);
            return true;
        }
        int depth = 0;
        if (code >= m_nextCode) {
            m_stack[depth++] = m_first;
            code = m_old;
        }
        while (code >= m_clear + 2) {
            if (code >= m_nextCode)
                return false;
            m_stack[depth++] = m_suffix[code];
            if (code == m_prefix[code] || depth >= StackSize)
                return false;
            code = m_prefix[code];
        }
        m_first = m_suffix[code];
        m_stack[depth++] = m_first;
        addEntry();
        m_old = quint16(incoming);
        while (depth > 0)
            out(uchar(m_stack[--depth]));
        return true;
    }

    // The previous string plus the first index of this one. An entry whose
    // chain runs through earlier entries only down to an index is well
    // formed: its walk can never break, so its length and first index are
    // kept and the string can be skipped without walking it.
    void addEntry()
    {
        if (m_nextCode >= TableSize)
            return;
        const int entry = m_nextCode;
        m_prefix[entry] = m_old;
        m_suffix[entry] = m_first;
        const bool wellFormed = m_old < entry && (m_old < m_clear || (m_old >= m_clear + 2 && m_length[m_old] > 0));
        m_length[entry] = wellFormed ? quint16(m_length[m_old] + 1) : 0;
        m_root[entry] = wellFormed ? m_root[m_old] : 0;
        ++m_nextCode;
        if (m_nextCode >= m_maxCodeSize && m_maxCodeSize < TableSize) {
            m_maxCodeSize *= 2;
            ++m_codeSize;
        }
    }

    const int m_minCodeSize;
    const int m_clear;
    int m_codeSize = 0;
    int m_maxCodeSize = 0;
    int m_nextCode = 0;
    quint32 m_accumulator = 0;
    int m_bitCount = 0;
    bool m_needFirst = true;
    bool m_ended = false;
    quint16 m_first = 0;
    quint16 m_old = 0;
    // Two spare entries: a clear code of 4096 leaves its own and the end
    // code's index inside the table.
    std::array<quint16, TableSize + 2> m_prefix{};
    std::array<quint16, TableSize + 2> m_suffix{};
    std::array<quint16, TableSize + 2> m_length{};
    std::array<quint16, TableSize + 2> m_root{};
    std::array<quint16, StackSize> m_stack{};
};

} // namespace GifThumbnail
