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

// Plays an enhanced metafile onto a Canvas. Device units are pixels of the
// reference device the header describes; the frame is rclFrame (or, when
// that is empty, rclBounds or the bounds of what is drawn). EMF+ records in
// comments are skipped: dual files carry the same picture as GDI records.
class EmfPlayer
{
public:
    static bool looksLike(QByteArrayView bytes);
    static std::optional<EmfPlayer> open(QByteArrayView bytes, QString *why);

    const Frame &frame() const { return frame_; }
    void play(Canvas &canvas);

private:
    EmfPlayer(QByteArrayView bytes, int handles);

    bool findFrame(QString *why);
    void playRecords();
    bool playRecord(std::uint32_t type, RecordReader &r);
    QPointF point(RecordReader &r) const;
    QRectF box(RecordReader &r) const;
    QPolygonF points(RecordReader &r, std::int64_t count, bool small) const;
    void poly(std::uint32_t type, RecordReader &r);
    void polyPoly(std::uint32_t type, RecordReader &r);
    void polyDraw(RecordReader &r, bool small);
    void modifyWorldTransform(RecordReader &r, bool set);
    void select(std::uint32_t index);
    void createPen(RecordReader &r);
    void createExtPen(RecordReader &r);
    void createBrush(RecordReader &r);
    void createPatternBrush(RecordReader &r, bool mono);
    void createFont(RecordReader &r);
    void createPalette(RecordReader &r);
    void setPaletteEntries(RecordReader &r);
    void textRecord(std::uint32_t type, RecordReader &r);
    void emrText(const RecordReader &record, qsizetype at, bool wide);
    void smallText(RecordReader &r);
    std::optional<QPainterPath> regionData(const RecordReader &record, qsizetype at, std::uint32_t size) const;
    void regionRecord(std::uint32_t type, RecordReader &r);
    void extSelectClipRgn(RecordReader &r);
    // The DIB of a record whose iUsage field is at `usageAt` and whose
    // offBmi, cbBmi, offBits and cbBits follow each other from `infoAt`.
    std::optional<QImage> bitmap(const RecordReader &record, qsizetype usageAt, qsizetype infoAt, bool keepAlpha,
                                 bool *topDown) const;
    void bitBlt(std::uint32_t type, RecordReader &r);
    void stretchDiBits(RecordReader &r);
    void setDiBitsToDevice(RecordReader &r);
    void gradientFill(RecordReader &r);

    QByteArrayView bytes_;
    int handles_;
    Frame frame_;
    Canvas *canvas_ = nullptr;
    std::optional<ObjectTable> objects_;
};

} // namespace metafile
