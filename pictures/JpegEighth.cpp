// SPDX-License-Identifier: MIT
#include "pictures/JpegEighth.h"

#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <jpeglib.h>
#include <memory>

namespace JpegEighth {

namespace {

// Codes (with their value bits, when walking over a coefficient) of up to
// this many bits are taken in one lookup; longer ones bit length by length.
constexpr int FastBits = 11;
constexpr int FastSize = 1 << FastBits;

// The most bits one coefficient takes: a 16-bit code and 15 value bits.
constexpr int MostBitsPerCoefficient = 31;

// The blocks of one MCU, at most, as the standard limits them.
constexpr int MostBlocksPerMcu = 10;

// The index step a walked-over AC coefficient gives for "end of block".
constexpr int EndOfBlock = 64;

// The natural position of each coefficient in code order, and 16 more for
// a run that overshoots the block, which libjpeg puts in the last place.
constexpr std::array<quint8, 80> NaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// Where each coefficient in code order goes among those the 2 x 2 inverse
// DCT takes (rows and columns 0, 1, 3, 5 and 7, row by row), a run past the
// block going where libjpeg puts it; the others go to the last place, which
// the inverse DCT never reads.
constexpr int ReducedTaken = 25;
constexpr std::array<quint8, 80> ReducedPlaces = [] {
    std::array<quint8, 80> places{};
    constexpr int Taken[8] = {0, 1, -1, 2, -1, 3, -1, 4};
    for (size_t k = 0; k < places.size(); ++k) {
        const int natural = NaturalOrder[k];
        const int row = Taken[natural / 8];
        const int column = Taken[natural % 8];
        places[k] = quint8(row >= 0 && column >= 0 ? row * 5 + column : ReducedTaken);
    }
    return places;
}();

// The coefficients the 2 x 2 inverse DCT takes, and one place for the rest.
using Reduced = std::array<qint16, ReducedTaken + 1>;

// A coefficient of `size` value bits as the standard extends it to a signed
// value.
int Extend(int bits, int size)
{
    return bits < 1 << (size - 1) ? bits - (1 << size) + 1 : bits;
}

// One Huffman table made ready for decoding.
class CodeTable
{
public:
    // False for a table no decoder may use: more than 256 symbols, or codes
    // that overflow their length (an all-ones code included).
    bool Build(const HuffmanTable &table)
    {
        int code = 0;
        int index = 0;
        m_symbols = table.symbols;
        m_fast.fill(0);
        m_coefficients.fill(0);
        m_differences.fill(0);
        for (int length = 1; length <= 16; ++length) {
            const int count = table.counts[length];
            if (index + count > 256)
                return false;
            // The codes of a length, the next one after them included, fit
            // in that length.
            if (code + count >= 1 << length)
                return false;
            m_offset[length] = index - code;
            for (int i = 0; i < count; ++i, ++code, ++index) {
                if (length <= FastBits)
                    fill(code, length, table.symbols[index]);
            }
            m_maxCode[length] = count > 0 ? code - 1 : -1;
            code <<= 1;
        }
        m_count = index;
        return true;
    }

    // The symbol whose code starts `bits` (left-aligned), and its code's
    // length; -1 for no code.
    int Symbol(quint64 bits, int *length) const
    {
        if (const quint16 fast = m_fast[bits >> (64 - FastBits)]) {
            *length = fast & 31;
            return fast >> 8;
        }
        for (int l = FastBits + 1; l <= 16; ++l) {
            const int code = int(bits >> (64 - l));
            if (code <= m_maxCode[l]) {
                const int index = m_offset[l] + code;
                if (index < 0 || index >= m_count)
                    return -1;
                *length = l;
                return m_symbols[index];
            }
        }
        return -1;
    }

    // The DC difference whose code starts `bits`: its code and value bits
    // together (bits 0 to 4) and its value (16 to 31); 0 when they do not
    // fit in the lookup or the code's category is not one.
    quint32 Difference(quint64 bits) const { return m_differences[bits >> (64 - FastBits)]; }

    // The AC coefficient whose code starts `bits`: its code and value bits
    // together (bits 0 to 4), the step of the coefficient index (5 to 11),
    // the run of zeros before its value (12 to 15) and its value (16 to
    // 31); 0 when its code and value bits do not fit in the lookup.
    quint32 Coefficient(quint64 bits) const { return m_coefficients[bits >> (64 - FastBits)]; }

private:
    void fill(int code, int length, quint8 symbol)
    {
        const int spread = FastBits - length;
        const int first = code << spread;
        const int run = symbol >> 4;
        const int size = symbol & 15;
        const int step = size > 0 ? run + 1 : (run == 15 ? 16 : EndOfBlock);
        const int total = length + size;
        const quint16 fast = quint16(length | symbol << 8);
        // As a DC difference the symbol is the number of value bits.
        const int category = symbol;
        const int differenceTotal = length + category;
        for (int i = 0; i < 1 << spread; ++i) {
            m_fast[first + i] = fast;
            if (total <= FastBits) {
                const int value = valueAfter(i, spread, size);
                m_coefficients[first + i] =
                    quint32(total | step << 5 | (size > 0 ? run : 0) << 12) | quint32(quint16(qint16(value))) << 16;
            }
            if (category <= 15 && differenceTotal <= FastBits) {
                const int value = valueAfter(i, spread, category);
                m_differences[first + i] = quint32(differenceTotal) | quint32(quint16(qint16(value))) << 16;
            }
        }
    }

    // The value of `size` bits that follow a code in the lookup's bits `i`,
    // of which `spread` come after the code.
    static int valueAfter(int i, int spread, int size)
    {
        return size > 0 ? Extend((i >> (spread - size)) & ((1 << size) - 1), size) : 0;
    }

    std::array<quint16, FastSize> m_fast{}; // code length | symbol << 8
    std::array<quint32, FastSize> m_coefficients{};
    std::array<quint32, FastSize> m_differences{};
    std::array<int, 17> m_maxCode{};
    std::array<int, 17> m_offset{};
    std::array<quint8, 256> m_symbols{};
    int m_count = 0;
};

// The entropy-coded bytes as bits, left-aligned in a 64-bit word. A stuffed
// 0xFF 0x00 is a data 0xFF; at a marker, or the end, zeros are given, and
// counted, so that a scan read past its data is known.
class BitReader
{
public:
    BitReader(const quint8 *at, const quint8 *end)
        : m_at(at)
        , m_end(end)
    {
    }

    quint64 Bits() const { return m_bits; }
    int Count() const { return m_count; }

    void Drop(int count)
    {
        m_bits <<= count;
        m_count -= count;
    }

    // At least 57 bits from here on.
    Q_ALWAYS_INLINE void Fill()
    {
        if (!m_atMarker && m_end - m_at >= 8) {
            const quint64 word = qFromBigEndian<quint64>(m_at);
            if (!hasFF(word)) {
                const int bytes = (64 - m_count) >> 3;
                m_bits |= word >> m_count;
                m_at += bytes;
                m_count += bytes * 8;
                return;
            }
        }
        while (m_count <= 56) {
            m_bits |= quint64(nextByte()) << (56 - m_count);
            m_count += 8;
        }
    }

    // Whether the reading went into the zeros past the data.
    bool Overrun() const { return m_count < m_zeros; }

    // Leaves the padding of the last byte and the restart marker RSTn
    // (`n` 0 to 7) after it; false when the data goes on or another marker
    // stands there.
    Q_ALWAYS_INLINE bool Restart(int n)
    {
        const int left = m_count - m_zeros;
        if (left < 0 || left >= 8)
            return false;
        const quint8 *at = m_at;
        if (at >= m_end || *at != 0xFF)
            return false;
        while (at < m_end && *at == 0xFF)
            ++at;
        if (at >= m_end || *at != 0xD0 + n)
            return false;
        m_at = at + 1;
        m_bits = 0;
        m_count = 0;
        m_zeros = 0;
        m_atMarker = false;
        return true;
    }

private:
    static bool hasFF(quint64 word)
    {
        const quint64 inverted = ~word;
        return ((inverted - 0x0101010101010101ULL) & ~inverted & 0x8080808080808080ULL) != 0;
    }

    Q_ALWAYS_INLINE quint8 nextByte()
    {
        if (!m_atMarker) {
            if (m_at < m_end && *m_at != 0xFF)
                return *m_at++;
            // 0xFF, fill bytes 0xFF after it, then 0x00 for a data 0xFF or
            // a marker's code; the reading stays at the marker.
            const quint8 *at = m_at;
            while (at < m_end && *at == 0xFF)
                ++at;
            if (at < m_end && *at == 0x00) {
                m_at = at + 1;
                return 0xFF;
            }
            m_at = at > m_at ? at - 1 : at;
            m_atMarker = true;
        }
        m_zeros += 8;
        return 0;
    }

    const quint8 *m_at;
    const quint8 *m_end;
    quint64 m_bits = 0;
    int m_count = 0;
    int m_zeros = 0;
    bool m_atMarker = false;
};

// A sample of the inverse DCT centred on 128 and limited to 0 to 255.
quint8 Limit(qint64 value)
{
    return quint8(std::clamp<qint64>(value + 128, 0, 255));
}

// The same as libjpeg's table limits it, which only a damaged file tells
// apart: a value far out of range wraps at 10 bits before it is limited.
quint8 TableLimit(qint64 value)
{
    return Limit(((value + 512) & 1023) - 512);
}

qint64 Descale(qint64 value, int bits)
{
    return (value + (qint64(1) << (bits - 1))) >> bits;
}

// The one sample of a block at full sampling: the DC coefficient
// dequantized, divided by 8 with rounding, and centred on 128.
quint8 DcSample(qint16 dc, int quantizer)
{
    return TableLimit(Descale(qint64(dc) * quantizer, 3));
}

// libjpeg's reduced inverse DCT to 2 x 2 samples in its fixed point, from
// the coefficients at rows and columns 0, 1, 3, 5 and 7 (`block`, row by
// row) and their quantizers; limited as libjpeg's SIMD code limits them.
std::array<quint8, 4> Idct2x2(const Reduced &block, const std::array<quint16, 64> &quantizers)
{
    constexpr int ConstBits = 13;
    constexpr int Pass1Bits = 2;
    constexpr qint64 C7 = 5906;  // sqrt(2) * (c7 - c5 + c3 - c1), negated
    constexpr qint64 C5 = 6967;  // sqrt(2) * (-c1 + c3 + c5 + c7)
    constexpr qint64 C3 = 10426; // sqrt(2) * (-c1 + c3 - c5 - c7), negated
    constexpr qint64 C1 = 29692; // sqrt(2) * (c1 + c3 + c5 + c7)
    constexpr int Lines[5] = {0, 1, 3, 5, 7};
    // The columns' results in rows 0 and 1, at the columns' places 0 to 4.
    std::array<std::array<qint64, 5>, 2> work{};
    for (int column = 0; column < 5; ++column) {
        const auto coefficient = [&](int row) {
            return qint64(block[size_t(row * 5 + column)]) * quantizers[size_t(Lines[row] * 8 + Lines[column])];
        };
        const qint64 even = coefficient(0) * (qint64(1) << (ConstBits + 2));
        const qint64 odd = -C7 * coefficient(4) + C5 * coefficient(3) - C3 * coefficient(2) + C1 * coefficient(1);
        work[0][size_t(column)] = Descale(even + odd, ConstBits - Pass1Bits + 2);
        work[1][size_t(column)] = Descale(even - odd, ConstBits - Pass1Bits + 2);
    }
    std::array<quint8, 4> samples{};
    for (size_t row = 0; row < 2; ++row) {
        const std::array<qint64, 5> &w = work[row];
        const qint64 even = w[0] * (qint64(1) << (ConstBits + 2));
        const qint64 odd = -C7 * w[4] + C5 * w[3] - C3 * w[2] + C1 * w[1];
        samples[row * 2] = Limit(Descale(even + odd, ConstBits + Pass1Bits + 3 + 2));
        samples[row * 2 + 1] = Limit(Descale(even - odd, ConstBits + Pass1Bits + 3 + 2));
    }
    return samples;
}

int CeilDiv(qint64 value, qint64 by)
{
    return int((value + by - 1) / by);
}

// The samples a block of the component gives across (and down) at the
// eighth scale, as libjpeg chooses it: 1, or more for a component sampled
// at a half or less each way, which libjpeg scales by its inverse DCT
// rather than spreading it afterwards.
int SamplesPerBlock(const Component &component, int widest, int tallest)
{
    int samples = 1;
    while (samples * 2 <= 8 && widest % (component.horizontal * samples * 2) == 0 &&
           tallest % (component.vertical * samples * 2) == 0)
        samples *= 2;
    return samples;
}

struct ComponentState
{
    const CodeTable *dc = nullptr;
    const CodeTable *ac = nullptr;
    const std::array<quint16, 64> *quantizers = nullptr;
    int across = 1; // blocks per MCU
    int down = 1;
    int samples = 1; // per block, across and down
    int predictor = 0;
    Plane *plane = nullptr;
};

// Walks over a block's AC coefficients.
Q_ALWAYS_INLINE bool SkipCoefficients(BitReader &reader, const CodeTable &ac)
{
    for (int k = 1; k < 64;) {
        if (reader.Count() < MostBitsPerCoefficient)
            reader.Fill();
        if (const quint32 coefficient = ac.Coefficient(reader.Bits())) {
            reader.Drop(coefficient & 31);
            k += (coefficient >> 5) & 127;
            continue;
        }
        int length = 0;
        const int symbol = ac.Symbol(reader.Bits(), &length);
        if (symbol < 0)
            return false;
        reader.Drop(length + (symbol & 15));
        const int run = symbol >> 4;
        if (symbol & 15)
            k += run + 1;
        else
            k += run == 15 ? 16 : EndOfBlock;
    }
    return true;
}

// Reads a block's AC coefficients into `block`, those the 2 x 2 inverse
// DCT takes in their places.
Q_ALWAYS_INLINE bool ReadCoefficients(BitReader &reader, const CodeTable &ac, Reduced &block)
{
    for (int k = 1; k < 64; ++k) {
        if (reader.Count() < MostBitsPerCoefficient)
            reader.Fill();
        if (const quint32 coefficient = ac.Coefficient(reader.Bits())) {
            reader.Drop(coefficient & 31);
            // A run of zeros or the end of the block puts a zero where
            // nothing was put yet.
            block[ReducedPlaces[size_t(k) + ((coefficient >> 12) & 15)]] = qint16(coefficient >> 16);
            k += int((coefficient >> 5) & 127) - 1;
            continue;
        }
        int length = 0;
        const int symbol = ac.Symbol(reader.Bits(), &length);
        if (symbol < 0)
            return false;
        reader.Drop(length);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (run != 15)
                break;
            k += 15;
            continue;
        }
        k += run;
        const int bits = int(reader.Bits() >> (64 - size));
        reader.Drop(size);
        block[ReducedPlaces[size_t(k)]] = qint16(Extend(bits, size));
    }
    return true;
}

void Put(Plane &plane, int x, int y, quint8 sample)
{
    if (x < plane.width && y < plane.height)
        plane.samples[size_t(y) * size_t(plane.width) + size_t(x)] = sample;
}

// One block: its DC difference decoded, its AC coefficients walked over or,
// where the block gives 2 x 2 samples, read.
Q_ALWAYS_INLINE bool DecodeBlock(BitReader &reader, ComponentState &component, int x, int y)
{
    if (reader.Count() < MostBitsPerCoefficient)
        reader.Fill();
    int difference = 0;
    if (const quint32 fast = component.dc->Difference(reader.Bits())) {
        reader.Drop(fast & 31);
        difference = qint16(fast >> 16);
    } else {
        int length = 0;
        const int size = component.dc->Symbol(reader.Bits(), &length);
        if (size < 0 || size > 15)
            return false;
        reader.Drop(length);
        if (size > 0) {
            difference = Extend(int(reader.Bits() >> (64 - size)), size);
            reader.Drop(size);
        }
    }
    // Wraps as libjpeg's 16-bit coefficient does, not as a signed overflow.
    component.predictor = int(unsigned(component.predictor) + unsigned(difference));
    const qint16 dc = qint16(component.predictor);
    Plane &plane = *component.plane;
    if (component.samples == 1) {
        Put(plane, x, y, DcSample(dc, (*component.quantizers)[0]));
        return SkipCoefficients(reader, *component.ac);
    }
    Reduced block{};
    block[0] = dc;
    if (!ReadCoefficients(reader, *component.ac, block))
        return false;
    // With no AC coefficient that it takes, the inverse DCT gives the DC
    // coefficient divided by 8 four times.
    qint16 any = 0;
    for (int i = 1; i < ReducedTaken; ++i)
        any |= block[size_t(i)];
    const quint8 flat = Limit(Descale(qint64(dc) * (*component.quantizers)[0], 3));
    const std::array<quint8, 4> samples =
        any ? Idct2x2(block, *component.quantizers) : std::array<quint8, 4>{flat, flat, flat, flat};
    Put(plane, 2 * x, 2 * y, samples[0]);
    Put(plane, 2 * x + 1, 2 * y, samples[1]);
    Put(plane, 2 * x, 2 * y + 1, samples[2]);
    Put(plane, 2 * x + 1, 2 * y + 1, samples[3]);
    return true;
}

bool ValidScan(const Scan &scan)
{
    if (scan.width <= 0 || scan.height <= 0 || scan.components.empty() || scan.components.size() > 4 ||
        scan.restartInterval < 0)
        return false;
    int blocks = 0;
    for (const Component &component : scan.components) {
        if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 || component.vertical > 4 ||
            component.dcTable < 0 || component.acTable < 0 || component.dcTable >= int(scan.tables.size()) ||
            component.acTable >= int(scan.tables.size()))
            return false;
        blocks += component.horizontal * component.vertical;
    }
    return scan.components.size() == 1 || blocks <= MostBlocksPerMcu;
}

// The largest sampling factors across and down.
std::pair<int, int> Widest(const Scan &scan)
{
    int widest = 1;
    int tallest = 1;
    for (const Component &component : scan.components) {
        widest = std::max(widest, component.horizontal);
        tallest = std::max(tallest, component.vertical);
    }
    return {widest, tallest};
}

// The YCbCr to RGB conversion of JFIF in libjpeg's fixed point, so that a
// sample gives the very value libjpeg's own conversion gives.
class YCbCrTables
{
public:
    YCbCrTables()
    {
        constexpr int Shift = 16;
        constexpr qint64 Half = qint64(1) << (Shift - 1);
        const auto fixed = [](double value) { return qint64(value * (1 << Shift) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const qint64 x = i - 128;
            m_redCr[size_t(i)] = int((fixed(1.40200) * x + Half) >> Shift);
            m_blueCb[size_t(i)] = int((fixed(1.77200) * x + Half) >> Shift);
            m_greenCr[size_t(i)] = -fixed(0.71414) * x;
            m_greenCb[size_t(i)] = -fixed(0.34414) * x + Half;
        }
    }

    QRgb Rgb(int y, int cb, int cr) const
    {
        const int green = int((m_greenCb[size_t(cb)] + m_greenCr[size_t(cr)]) >> 16);
        return qRgb(Clamp(y + m_redCr[size_t(cr)]), Clamp(y + green), Clamp(y + m_blueCb[size_t(cb)]));
    }

private:
    static int Clamp(int value) { return std::clamp(value, 0, 255); }

    std::array<int, 256> m_redCr{};
    std::array<int, 256> m_blueCb{};
    std::array<qint64, 256> m_greenCr{};
    std::array<qint64, 256> m_greenCb{};
};

// For each column (or row) of the picture, the plane's sample that covers
// it: a plane of less than full size is spread by repeating its samples.
std::vector<int> SampleIndexes(int length, int planeLength, int factor, int widest)
{
    std::vector<int> indexes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        indexes[size_t(i)] = std::min(planeLength - 1, int(qint64(i) * factor / widest));
    return indexes;
}

} // namespace

std::optional<Scan> ScanOf(const jpeg_decompress_struct &info)
{
    if (info.progressive_mode || info.arith_code || info.data_precision != 8 ||
        info.comps_in_scan != info.num_components || info.num_components > MAX_COMPS_IN_SCAN)
        return std::nullopt;
    Scan scan;
    scan.width = int(std::min<JDIMENSION>(info.image_width, INT_MAX));
    scan.height = int(std::min<JDIMENSION>(info.image_height, INT_MAX));
    scan.restartInterval = int(info.restart_interval);
    std::vector<const JHUFF_TBL *> added;
    const auto addTable = [&scan, &added](const JHUFF_TBL *table) {
        // Components that share a table share its decoding too.
        if (const auto found = std::find(added.begin(), added.end(), table); found != added.end())
            return int(found - added.begin());
        added.push_back(table);
        HuffmanTable copy;
        std::copy(std::begin(table->bits), std::end(table->bits), copy.counts.begin());
        std::copy(std::begin(table->huffval), std::end(table->huffval), copy.symbols.begin());
        scan.tables.push_back(copy);
        return int(scan.tables.size()) - 1;
    };
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info *component = info.cur_comp_info[i];
        if (!component || component->dc_tbl_no < 0 || component->dc_tbl_no >= NUM_HUFF_TBLS ||
            component->ac_tbl_no < 0 || component->ac_tbl_no >= NUM_HUFF_TBLS || component->quant_tbl_no < 0 ||
            component->quant_tbl_no >= NUM_QUANT_TBLS)
            return std::nullopt;
        const JHUFF_TBL *dc = info.dc_huff_tbl_ptrs[component->dc_tbl_no];
        const JHUFF_TBL *ac = info.ac_huff_tbl_ptrs[component->ac_tbl_no];
        const JQUANT_TBL *quantizers = info.quant_tbl_ptrs[component->quant_tbl_no];
        if (!dc || !ac || !quantizers)
            return std::nullopt;
        Component ours;
        ours.horizontal = component->h_samp_factor;
        ours.vertical = component->v_samp_factor;
        ours.dcTable = addTable(dc);
        ours.acTable = addTable(ac);
        std::copy(std::begin(quantizers->quantval), std::end(quantizers->quantval), ours.quantizers.begin());
        scan.components.push_back(ours);
    }
    return scan;
}

std::optional<std::vector<Plane>> Decode(QByteArrayView data, const Scan &scan)
{
    if (!ValidScan(scan))
        return std::nullopt;
    const auto tables = std::make_unique<CodeTable[]>(scan.tables.size());
    for (size_t i = 0; i < scan.tables.size(); ++i) {
        if (!tables[i].Build(scan.tables[i]))
            return std::nullopt;
    }

    const auto [widest, tallest] = Widest(scan);
    const bool interleaved = scan.components.size() > 1;
    std::vector<Plane> planes(scan.components.size());
    std::vector<ComponentState> states(scan.components.size());
    for (size_t i = 0; i < scan.components.size(); ++i) {
        const Component &component = scan.components[i];
        ComponentState &state = states[i];
        state.samples = SamplesPerBlock(component, widest, tallest);
        // libjpeg spreads a plane only by whole factors, and reduces by its
        // inverse DCT to no fewer than 2 samples a block here.
        if (state.samples > 2 || widest % (component.horizontal * state.samples) != 0 ||
            tallest % (component.vertical * state.samples) != 0)
            return std::nullopt;
        Plane &plane = planes[i];
        plane.width = CeilDiv(qint64(scan.width) * component.horizontal * state.samples, qint64(widest) * 8);
        plane.height = CeilDiv(qint64(scan.height) * component.vertical * state.samples, qint64(tallest) * 8);
        plane.samples.assign(size_t(plane.width) * size_t(plane.height), 0);
        state.dc = &tables[size_t(component.dcTable)];
        state.ac = &tables[size_t(component.acTable)];
        state.quantizers = &component.quantizers;
        state.across = interleaved ? component.horizontal : 1;
        state.down = interleaved ? component.vertical : 1;
        state.plane = &plane;
    }
    // A lone component's MCU is one block, of the blocks that cover it.
    const int mcusAcross = interleaved
                               ? CeilDiv(scan.width, 8 * widest)
                               : CeilDiv(CeilDiv(qint64(scan.width) * scan.components[0].horizontal, widest), 8);
    const int mcusDown = interleaved ? CeilDiv(scan.height, 8 * tallest)
                                     : CeilDiv(CeilDiv(qint64(scan.height) * scan.components[0].vertical, tallest), 8);

    // The blocks of an MCU in their order, one list rather than loops over
    // the components' factors, whose changing counts the processor would
    // mispredict.
    struct McuBlock
    {
        ComponentState *state;
        int x;
        int y;
    };
    std::vector<McuBlock> mcuBlocks;
    for (ComponentState &state : states) {
        for (int y = 0; y < state.down; ++y) {
            for (int x = 0; x < state.across; ++x)
                mcuBlocks.push_back({&state, x, y});
        }
    }

    const auto *begin = reinterpret_cast<const quint8 *>(data.data());
    BitReader reader(begin, begin + data.size());
    int restart = 0;
    int untilRestart = scan.restartInterval;
    for (int mcuY = 0; mcuY < mcusDown; ++mcuY) {
        for (int mcuX = 0; mcuX < mcusAcross; ++mcuX) {
            if (scan.restartInterval > 0 && untilRestart-- == 0) {
                if (!reader.Restart(restart))
                    return std::nullopt;
                restart = (restart + 1) & 7;
                untilRestart = scan.restartInterval - 1;
                for (ComponentState &state : states)
                    state.predictor = 0;
            }
            for (const McuBlock &block : mcuBlocks) {
                ComponentState &state = *block.state;
                if (!DecodeBlock(reader, state, mcuX * state.across + block.x, mcuY * state.down + block.y))
                    return std::nullopt;
            }
        }
        if (reader.Overrun())
            return std::nullopt;
    }
    return planes;
}

qint64 WorkingBytes(const QSize &eighth, int components)
{
    return (qint64(eighth.width()) * eighth.height() + qint64(sizeof(CodeTable)) * 2) * components;
}

QImage Picture(const Scan &scan, const std::vector<Plane> &planes, Colours colours)
{
    const size_t wanted = colours == Colours::Grey ? 1 : 3;
    if (planes.size() != wanted || scan.components.size() != wanted || scan.width <= 0 || scan.height <= 0)
        return {};
    for (const Plane &plane : planes) {
        if (plane.width <= 0 || plane.height <= 0 || plane.samples.size() != size_t(plane.width) * plane.height)
            return {};
    }
    const auto [widest, tallest] = Widest(scan);
    const QSize size(CeilDiv(scan.width, 8), CeilDiv(scan.height, 8));
    QImage image(size, colours == Colours::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    std::array<std::vector<int>, 3> columns;
    std::array<std::vector<int>, 3> rows;
    for (size_t i = 0; i < wanted; ++i) {
        const Component &component = scan.components[i];
        const int samples = SamplesPerBlock(component, widest, tallest);
        columns[i] = SampleIndexes(size.width(), planes[i].width, component.horizontal * samples, widest);
        rows[i] = SampleIndexes(size.height(), planes[i].height, component.vertical * samples, tallest);
    }
    const auto sampleRow = [&](size_t plane, int y) {
        return planes[plane].samples.data() + size_t(rows[plane][size_t(y)]) * size_t(planes[plane].width);
    };
    if (colours == Colours::Grey) {
        for (int y = 0; y < size.height(); ++y) {
            const quint8 *grey = sampleRow(0, y);
            uchar *line = image.scanLine(y);
            for (int x = 0; x < size.width(); ++x)
                line[x] = grey[columns[0][size_t(x)]];
        }
        return image;
    }
    const YCbCrTables tables;
    for (int y = 0; y < size.height(); ++y) {
        const quint8 *first = sampleRow(0, y);
        const quint8 *second = sampleRow(1, y);
        const quint8 *third = sampleRow(2, y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int a = first[columns[0][size_t(x)]];
            const int b = second[columns[1][size_t(x)]];
            const int c = third[columns[2][size_t(x)]];
            line[x] = colours == Colours::Rgb ? qRgb(a, b, c) : tables.Rgb(a, b, c);
        }
    }
    return image;
}

} // namespace JpegEighth
