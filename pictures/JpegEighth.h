// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

struct jpeg_decompress_struct;

// The eighth-size picture of a baseline JPEG, read straight from its scan,
// the same as libjpeg's decode at 1/8 gives it. At that scale a block at
// full sampling makes one sample, its DC coefficient alone, and a block of
// colour sampled at half each way makes 2 x 2 samples from a few of its
// coefficients; libjpeg's entropy decoder still stores every coefficient
// and zeroes each block, where this reader walks over the coefficients no
// sample needs, taking a code and its value bits in one table lookup.
//
// Only a clean scan is read: a bad code, a restart marker missing or out of
// turn, or data that ends early gives nothing, and the caller decodes the
// file with libjpeg, which fills in what is missing. Reentrant.
namespace JpegEighth {

// A Huffman table as a DHT segment gives it: the number of codes of each
// length 1 to 16 (`counts[0]` unused) and the symbols in code order.
struct HuffmanTable
{
    std::array<quint8, 17> counts{};
    std::array<quint8, 256> symbols{};
};

struct Component
{
    int horizontal = 1; // sampling factors
    int vertical = 1;
    int dcTable = 0; // indexes into Scan::tables
    int acTable = 0;
    std::array<quint16, 64> quantizers{}; // in natural (row by row) order
};

// One scan of every component, interleaved when there are several.
struct Scan
{
    int width = 0; // of the picture, in pixels
    int height = 0;
    std::vector<Component> components;
    std::vector<HuffmanTable> tables;
    int restartInterval = 0; // in MCUs; 0 for none
};

// One component's samples at the eighth scale, row by row.
struct Plane
{
    int width = 0;
    int height = 0;
    std::vector<quint8> samples;
};

// The first scan, which libjpeg's jpeg_read_header has reached, when it is
// one this reader takes: baseline Huffman coding, 8-bit samples, every
// component in it, its tables given in the file.
std::optional<Scan> ScanOf(const jpeg_decompress_struct &info);

// Reads the entropy-coded data `data` (from just after the SOS segment to
// the end of the file) of `scan`; one plane per component, or nothing when
// the scan is not clean, its tables are invalid or its sampling is one
// libjpeg scales another way.
std::optional<std::vector<Plane>> Decode(QByteArrayView data, const Scan &scan);

// The memory Decode takes for a picture whose eighth-size picture is
// `eighth`, of `components` components: a plane each (a subsampled one is
// no larger) and its decoding tables.
qint64 WorkingBytes(const QSize &eighth, int components);

// How the planes make colours: one grey plane, or three of Y, Cb and Cr
// (converted as JFIF does), or of R, G and B.
enum class Colours { Grey, YCbCr, Rgb };

// The eighth-size picture the planes of `scan` give, a plane of less than
// full size spread over it as libjpeg spreads it: Format_Grayscale8 for
// grey, Format_RGB32 otherwise. Null when the planes do not fit the colours.
QImage Picture(const Scan &scan, const std::vector<Plane> &planes, Colours colours);

} // namespace JpegEighth
