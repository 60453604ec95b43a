// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <functional>

// A JPEG read straight to thumbnail size by libjpeg: decoded at the smallest
// of its scales that still covers the thumbnail, straight into 32-bit (or
// grey) rows, then scaled smoothly to the thumbnail, turned upright by its
// EXIF orientation and given its colour profile. Each step is the one Qt's
// JPEG reader takes for a scaled read, so the thumbnail is the same as that
// reader's; only the reader's making, its buffering and its row conversion
// are left out. At the smallest scale, an eighth, a clean baseline scan is
// read by JpegEighth instead, which gives the same samples for less.
// Pictures of other colour models (CMYK, YCCK) and anything libjpeg refuses
// are left to Qt's reader. Reentrant; it runs on the thumbnail threads.
namespace JpegThumbnail {

// The turn of the EXIF orientation in the APP1 segments `exif` (their
// payloads one after another), read as Qt's JPEG reader reads it: the
// first orientation tag of the first directories, none when there is no
// valid one.
QImageIOHandler::Transformations ExifTransformation(QByteArrayView exif);

enum class Status { Decoded, NotHandled };

struct Result
{
    Status status = Status::NotHandled;
    QImage image;
    // The size of the upright picture.
    QSize own;
};

// Given the size of the upright picture, the thumbnail's upright size, or an
// empty size to leave the picture to Qt's reader.
using TargetFor = std::function<QSize(const QSize &own)>;

// Decodes the whole file `bytes` to the size `targetFor` gives. Only
// downscaling is done here.
Result Decode(QByteArrayView bytes, const TargetFor &targetFor);

} // namespace JpegThumbnail
