// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/Canvas.h"
#include "metafile/Frame.h"
#include "metafile/ObjectTable.h"
#include "metafile/RecordReader.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace metafile {

// Plays a Windows metafile (placeable or plain) onto a Canvas.
//
// Device units are the units of the picture's frame: for a placeable file its
// bounding box (so many units per inch), for a plain one its first window
// (at 1440 per inch) or, without one, the bounds of what it draws (at 96 per
// inch). The frame starts as both window and viewport, so records that set
// the window map it onto the frame as GDI does when an application plays a
// metafile into a rectangle.
class WmfPlayer
{
public:
    // True when the bytes start like a WMF (placeable key or plain header).
    static bool looksLike(QByteArrayView bytes);
    // Reads the headers and finds the frame; nothing when refused.
    static std::optional<WmfPlayer> open(QByteArrayView bytes, QString *why);

    const Frame &frame() const { return frame_; }
    void play(Canvas &canvas);

private:
    WmfPlayer(QByteArrayView bytes, qsizetype firstRecord, int objectCount);

    bool findFrame(bool placeable, QString *why);
    void prepare(DeviceContext &dc) const;
    void playRecords();
    bool playRecord(std::uint16_t function, RecordReader &r);
    QPointF point(RecordReader &r) const;
    QRectF box(RecordReader &r) const;
    QPolygonF points(RecordReader &r, qsizetype count) const;
    void polyPolygon(RecordReader &r);
    void text(RecordReader &r, bool extended);
    void createFont(RecordReader &r);
    void createRegion(RecordReader &r);
    void createPalette(RecordReader &r);
    void createPatternBrush(RecordReader &r, bool dib);
    void select(std::uint32_t index);
    void regionOp(std::uint16_t function, RecordReader &r);
    void bitmapOp(std::uint16_t function, RecordReader &r);
    const GdiRegion *region(std::uint32_t index) const;

    QByteArrayView bytes_;
    qsizetype firstRecord_;
    int objectCount_;
    Frame frame_;
    Canvas *canvas_ = nullptr;
    std::optional<ObjectTable> objects_;
};

} // namespace metafile
