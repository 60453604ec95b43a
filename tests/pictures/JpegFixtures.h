// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// JPEG files written by libjpeg itself, with the sampling, scan layout and
// coding a test asks for, which Qt's writer does not let one choose.
namespace JpegFixtures {

struct Encoding
{
    QSize size;
    int components = 3;   // 1: grey
    int lumaSampling = 2; // horizontal and vertical factor of the luma
    int lumaVertical = 2;
    bool progressive = false;
    int quality = 85;
    int restartInterval = 0; // in MCUs; 0 for none
    bool optimized = false;  // Huffman tables made for the picture
    bool rgb = false;        // stored as R, G and B rather than YCbCr
    bool noise = false;      // fine noise over the picture: large, long codes
    // Sequential, but each component in a scan of its own.
    bool scanPerComponent = false;
};

// libjpeg's error handling for a test: a failed call leaves by a long jump
// to `jump`, and warnings are not printed.
struct Failure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Sets `failure` up and gives it to put in the decompressor's or
// compressor's `err`.
jpeg_error_mgr *Catching(Failure &failure);

// A photograph-like picture: gradients with a sharp cross and a few edges,
// so that sampling and scaling show; Format_RGB888.
QImage Source(const QSize &size, bool noise = false);

// The picture written by libjpeg as asked; empty if libjpeg refused.
QByteArray Encoded(const Encoding &encoding);

} // namespace JpegFixtures
