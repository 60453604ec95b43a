// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/DcState.h"

#include <QColor>
#include <QSizeF>
#include <QTransform>
#include <vector>

namespace metafile {

// The playback device: the current drawing state, its save stack and the
// chain of coordinate spaces
//   logical --world--> page --window/viewport--> device --deviceToOutput--> image.
// Device units are the metafile's own (EMF: reference-device pixels; WMF:
// the units of its frame).
class DeviceContext
{
public:
    DeviceContext(const QTransform &deviceToOutput, const QSizeF &deviceUnitsPerMm);

    DcState &state() { return state_; }
    const DcState &state() const { return state_; }

    // False when the stack is at its depth limit.
    bool save();
    // Negative: that many levels back; positive: the n-th saved state. False
    // (and nothing changes) when no such state exists.
    bool restore(int which);

    void setMapMode(int mode);
    void setWindowOrg(const QPointF &origin) { state_.windowOrg = origin; }
    void setViewportOrg(const QPointF &origin) { state_.viewportOrg = origin; }
    // Zero extents are refused as GDI does.
    bool setWindowExt(const QPointF &extent);
    bool setViewportExt(const QPointF &extent);

    QTransform pageToDevice() const;
    QTransform logicalToDevice() const { return state_.world * pageToDevice(); }
    QTransform logicalToOutput() const { return logicalToDevice() * deviceToOutput_; }
    const QTransform &deviceToOutput() const { return deviceToOutput_; }
    // Output pixels per device unit, on average over both axes.
    double outputPerDevice() const;
    // Output pixels per pixel of a 96-dpi reference device: the size of a
    // hairline, a pattern-brush pixel and a SetPixel dot.
    double outputPerReferencePixel() const;

    QColor color(std::uint32_t colorRef) const;

    // A fresh number for a changed clip.
    std::uint64_t nextClipSerial() { return ++clipSerials_; }

private:
    // Device units per logical unit of a fixed map mode.
    QSizeF fixedScale(int mode) const;

    DcState state_;
    std::vector<DcState> saved_;
    QTransform deviceToOutput_;
    QSizeF deviceUnitsPerMm_;
    std::uint64_t clipSerials_ = 0;
};

} // namespace metafile
