// SPDX-License-Identifier: MIT
#include "metafile/EmfPlayer.h"

#include "metafile/Dib.h"
#include "metafile/Limits.h"
#include "metafile/TextCodec.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// The bytes 20 45 4D 46 (" EMF") read as a little-endian number. It sits 40 bytes into the header
// record, so a record type of 1 at the start is not enough to accept a file.
constexpr std::uint32_t kSignature = 0x464D4520;
// The oldest header layout ends here: the last field findFrame needs without further checks is the
// device height in millimetres, 4 bytes at offset 84, and 84 + 4 = 88.
constexpr qsizetype kMinHeader = 88;

// Values are the record types of the EMF format and are compared with the first word of a record,
// so they must not be renumbered. poly() also relies on the run from PolyBezier16 to PolylineTo16
// lying 83 above the run from PolyBezier to PolylineTo, in the same order.
enum Record : std::uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    Eof = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    SetPaletteEntries = 50,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    FillRgn = 71,
    FrameRgn = 72,
    InvertRgn = 73,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SmallTextOut = 108,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
};

// Text option bits tested here beside Canvas::EtoOpaque and Canvas::EtoClipped. They say how the
// record is laid out (whether a rectangle is present, one or two bytes per character, one or two
// numbers per advance), so a wrong test misreads the data that follows.
constexpr std::uint32_t kEtoGlyphIndex = 0x10;
constexpr std::uint32_t kEtoNoRect = 0x100;
constexpr std::uint32_t kEtoSmallChars = 0x200;
constexpr std::uint32_t kEtoPdy = 0x2000;

// A gradient vertex stores 16 bits per channel, of which the high byte is kept: 0xFF00 becomes 255
// and 0x8000 becomes 128. The fourth value, alpha, is read and dropped so that the reader ends on
// the next vertex; the caller has already read the position.
QColor vertexColor(RecordReader &r)
{
    const int red = r.u16() >> 8;
    const int green = r.u16() >> 8;
    const int blue = r.u16() >> 8;
    r.u16();
    return QColor(red, green, blue);
}

} // namespace

EmfPlayer::EmfPlayer(QByteArrayView bytes, int handles)
    : bytes_(bytes)
    , handles_(handles)
{
}

// Needs no prior size check, because the reads go through RecordReader. open() calls this first,
// so the header offsets used later are known to belong to an enhanced metafile.
bool EmfPlayer::looksLike(QByteArrayView bytes)
{
    const RecordReader r(bytes);
    return r.u32At(0) == Header && r.u32At(40) == kSignature;
}

// Validates the header, then settles the frame, which may mean playing the whole file once. A
// player is handed out only when both succeed; otherwise the result is empty and `why`, when
// given, receives the reason, from here or passed on by findFrame.
std::optional<EmfPlayer> EmfPlayer::open(QByteArrayView bytes, QString *why)
{
    auto refuse = [why](const char *text) -> std::optional<EmfPlayer> {
        if (why)
            *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    if (!looksLike(bytes))
        return refuse("not an enhanced metafile");
    const RecordReader r(bytes);
    const std::uint32_t headerSize = r.u32At(4);
    // The size is compared as 64 bits so that a large unsigned header size cannot turn negative.
    // The multiple-of-4 rule is the one playRecords applies to the records as well, the header
    // being the first of them.
    if (headerSize < kMinHeader || headerSize > static_cast<std::uint64_t>(bytes.size()) || headerSize % 4 != 0)
        return refuse("enhanced metafile header damaged");
    // The handle count at offset 56 is 16 bits wide, so the object table is asked for at most
    // 65535 slots. The table itself is built in play().
    EmfPlayer player(bytes, r.u16At(56));
    if (!player.findFrame(why))
        return std::nullopt;
    return player;
}

// Works out the picture's extent in device pixels from the best source there is: the frame
// (hundredths of a millimetre), else the bounds (already device units), else a trial run that
// measures what is drawn. The pixels per millimetre must be settled first, as the frame is
// converted with them and the trial run's device context is built from them.
bool EmfPlayer::findFrame(QString *why)
{
    RecordReader r(bytes_);
    r.seek(8);
    // The two rectangles lie back to back from offset 8, 16 bytes apiece, so the order of these
    // two reads decides which is which.
    const QRectF bounds = box(r);
    const QRectF frame = box(r);
    const double deviceW = r.i32At(72);
    const double deviceH = r.i32At(76);
    double mmW = r.i32At(80);
    double mmH = r.i32At(84);
    // The header's later fields exist only where the description does not
    // lie over them.
    std::uint32_t fieldsEnd = r.u32At(4);
    if (r.u32At(60) > 0 && r.u32At(64) > 0)
        fieldsEnd = std::min(fieldsEnd, r.u32At(64));
    // The micrometre size occupies offsets 100 to 107, so it counts only when the header reaches
    // 108. With a description starting at offset 88, fieldsEnd becomes 88 and the text is not
    // mistaken for a size.
    if (fieldsEnd >= 108 && r.i32At(100) > 0 && r.i32At(104) > 0) {
        const double microW = r.i32At(100) / 1000.0;
        const double microH = r.i32At(104) / 1000.0;
        // Micrometres are finer than whole millimetres but are believed only within 10% of them.
        // With 320 mm in the header, 320.5 is taken and 400 is rejected. If either millimetre
        // value is missing or negative there is nothing to compare with, and the micrometres are
        // used as they are.
        const bool agrees =
            mmW <= 0 || mmH <= 0 || (std::abs(microW - mmW) < mmW * 0.1 && std::abs(microH - mmH) < mmH * 0.1);
        if (agrees) {
            mmW = microW;
            mmH = microH;
        }
    }
    // The fallback is 96 pixels per inch, about 3.78 per millimetre. It stays in force when a
    // device or millimetre size is not positive, or when the measured density falls outside 0.01
    // to 100000 on either axis, which would make the frame absurdly small or large.
    QSizeF perMm(96 / 25.4, 96 / 25.4);
    if (deviceW > 0 && deviceH > 0 && mmW > 0 && mmH > 0) {
        const QSizeF measured(deviceW / mmW, deviceH / mmH);
        if (measured.width() > 0.01 && measured.width() < 1e5 && measured.height() > 0.01 && measured.height() < 1e5)
            perMm = measured;
    }
    // The division by 100 turns hundredths of a millimetre into millimetres. A frame 2540 wide is
    // 25.4 mm, which at 96 pixels per inch gives 96 device pixels.
    const QRectF frameDevice(frame.x() * perMm.width() / 100, frame.y() * perMm.height() / 100,
                             frame.width() * perMm.width() / 100, frame.height() * perMm.height() / 100);
    QRectF device;
    if (frame.width() > 0 && frame.height() > 0)
        device = frameDevice;
    else if (bounds.width() > 0 && bounds.height() > 0)
        device = bounds;
    else {
        // Neither rectangle has an area, so the records are played on a canvas with a null first
        // argument and an identity transform, and the extent it measured is used. frame_ is not
        // set yet at this point, so record handlers must not depend on it.
        DeviceContext dc(QTransform(), perMm);
        Budget budget(0);
        Canvas measuring(nullptr, dc, budget, QSize(1, 1));
        play(measuring);
        device = measuring.measuredBounds();
    }
    // makeFrame has the last word on the size: if it refuses, frame_ is left alone and the failure
    // goes back to open(), with `why` filled in by the callee.
    const auto made = makeFrame(Kind::Emf, device, perMm, why);
    if (made)
        frame_ = *made;
    return made.has_value();
}

// Sets up what the record handlers share and takes it down again. canvas_ and objects_ are valid
// only while playRecords runs, so handlers that use them must not be called from elsewhere. The
// table is created anew for a run, so objects left over from the measuring run in findFrame cannot
// leak into a later one.
void EmfPlayer::play(Canvas &canvas)
{
    canvas_ = &canvas;
    objects_.emplace(handles_);
    playRecords();
    objects_.reset();
    canvas_ = nullptr;
}

// Walks the records from the header on; the header itself has no case in playRecord and passes
// through without effect. Playing stops quietly at the end record, at a damaged size or when the
// budget is spent, and what was drawn up to then stays.
void EmfPlayer::playRecords()
{
    const RecordReader all(bytes_);
    qsizetype at = 0;
    while (at + 8 <= bytes_.size()) {
        const std::uint32_t type = all.u32At(at);
        const std::uint32_t size = all.u32At(at + 4);
        // A size below 8 could not hold its own type and size words, and 0 would keep the loop on
        // the same record for good. The last test keeps the slice below inside the file.
        if (size < 8 || size % 4 != 0 || size > static_cast<std::uint64_t>(bytes_.size() - at))
            return;
        // The reader covers one record including its type and size words, because offsets stored
        // in EMF records count from the record's start. A damaged offset thus cannot reach into a
        // neighbouring record. Sequential reading begins after those 8 bytes.
        RecordReader r(bytes_.sliced(at, size));
        r.seek(8);
        if (!canvas_->budget().record() || !playRecord(type, r))
            return;
        at += size;
    }
}

// Reads into named variables first because C++ leaves the evaluation order of function arguments
// open; two reads inside a constructor call could swap x and y. The same pattern recurs wherever
// several values are read in turn.
QPointF EmfPlayer::point(RecordReader &r) const
{
    const double x = r.i32();
    const double y = r.i32();
    return {x, y};
}

// The corners are kept as stored, so width and height are negative when the file has them swapped.
// Callers that need an area test for sizes above zero.
QRectF EmfPlayer::box(RecordReader &r) const
{
    const QPointF topLeft = point(r);
    const QPointF bottomRight = point(r);
    return QRectF(topLeft, bottomRight);
}

// Reads `count` points of two 16-bit or two 32-bit coordinates. The result is either complete or
// empty: a count that does not fit the rest of the record, exceeds the limit or overruns the
// budget gives no points. Needs canvas_, hence only during play().
QPolygonF EmfPlayer::points(RecordReader &r, std::int64_t count, bool small) const
{
    QPolygonF out;
    const int size = small ? 4 : 8;
    // The length tests come before the budget is charged and before memory is reserved, so a false
    // count costs neither. Dividing the remaining bytes, rather than multiplying the count, avoids
    // overflow: 40 bytes left allow 10 small points or 5 large ones.
    if (count <= 0 || count > r.remaining() / size || count > limits::kMaxPointsPerRecord ||
        !canvas_->budget().work(count))
        return out;
    out.reserve(count);
    for (std::int64_t i = 0; i < count; ++i) {
        if (small) {
            const double x = r.i16();
            const double y = r.i16();
            out.append(QPointF(x, y));
        } else {
            out.append(point(r));
        }
    }
    return out;
}

// Carries out one record, with `r` standing just past its type and size. False means stop and is
// returned for the end record alone; an unknown type or one with bad contents is skipped and
// playing goes on, so one poor record does not cost the rest of the picture.
bool EmfPlayer::playRecord(std::uint32_t type, RecordReader &r)
{
    Canvas &c = *canvas_;
    DeviceContext &dc = c.dc();
    DcState &s = dc.state();
    switch (type) {
    case Eof:
        return false;
    case PolyBezier:
    case Polygon:
    case Polyline:
    case PolyBezierTo:
    case PolylineTo:
    case PolyBezier16:
    case Polygon16:
    case Polyline16:
    case PolyBezierTo16:
    case PolylineTo16:
        poly(type, r);
        break;
    case PolyPolyline:
    case PolyPolygon:
    case PolyPolyline16:
    case PolyPolygon16:
        polyPoly(type, r);
        break;
    case PolyDraw:
    case PolyDraw16:
        polyDraw(r, type == PolyDraw16);
        break;
    case SetWindowExtEx:
        dc.setWindowExt(point(r));
        break;
    case SetWindowOrgEx:
        dc.setWindowOrg(point(r));
        break;
    case SetViewportExtEx:
        dc.setViewportExt(point(r));
        break;
    case SetViewportOrgEx:
        dc.setViewportOrg(point(r));
        break;
    case ScaleViewportExtEx:
    case ScaleWindowExtEx: {
        // The order in the record is numerator then denominator, x before y. An extent of 100 with
        // 3 and 2 becomes 150. A zero denominator on either axis leaves both extents untouched.
        const double xNum = r.i32();
        const double xDenom = r.i32();
        const double yNum = r.i32();
        const double yDenom = r.i32();
        if (xDenom == 0 || yDenom == 0)
            break;
        if (type == ScaleWindowExtEx)
            dc.setWindowExt(QPointF(s.windowExt.x() * xNum / xDenom, s.windowExt.y() * yNum / yDenom));
        else
            dc.setViewportExt(QPointF(s.viewportExt.x() * xNum / xDenom, s.viewportExt.y() * yNum / yDenom));
        break;
    }
    case SetPixelV: {
        const QPointF at = point(r);
        c.setPixel(at, r.u32());
        break;
    }
    case SetMapMode:
        dc.setMapMode(static_cast<int>(r.u32()));
        break;
    case SetBkMode:
        s.bkMode = static_cast<int>(r.u32());
        break;
    case SetPolyFillMode:
        s.polyFillMode = static_cast<int>(r.u32());
        break;
    case SetRop2:
        s.rop2 = static_cast<int>(r.u32());
        break;
    case SetTextAlign:
        s.textAlign = r.u32();
        break;
    case SetTextColor:
        s.textColor = r.u32();
        break;
    case SetBkColor:
        s.bkColor = r.u32();
        break;
    case OffsetClipRgn:
        c.offsetClip(point(r));
        break;
    case MoveToEx:
        c.moveTo(point(r));
        break;
    case LineTo:
        c.lineTo(point(r));
        break;
    case ExcludeClipRect:
        c.excludeClipRect(box(r));
        break;
    case IntersectClipRect:
        c.intersectClipRect(box(r));
        break;
    case SaveDc:
        dc.save();
        break;
    case RestoreDc:
        dc.restore(r.i32());
        break;
    case SetWorldTransform:
    case ModifyWorldTransform:
        modifyWorldTransform(r, type == SetWorldTransform);
        break;
    case SelectObject:
    // Palettes live in the same handle table as pens, brushes and fonts, and select() goes by the
    // type of the stored object, so both records can share it.
    case SelectPalette:
        select(r.u32());
        break;
    case DeleteObject:
        objects_->remove(r.u32());
        break;
    case CreatePen:
        createPen(r);
        break;
    case ExtCreatePen:
        createExtPen(r);
        break;
    case CreateBrushIndirect:
        createBrush(r);
        break;
    case CreateMonoBrush:
    case CreateDibPatternBrushPt:
        createPatternBrush(r, type == CreateMonoBrush);
        break;
    case ExtCreateFontIndirectW:
        createFont(r);
        break;
    case CreatePalette:
        createPalette(r);
        break;
    case SetPaletteEntries:
        setPaletteEntries(r);
        break;
    case AngleArc: {
        const QPointF centre = point(r);
        const double radius = r.u32();
        const double start = r.f32();
        const double sweep = r.f32();
        c.angleArc(centre, radius, start, sweep);
        break;
    }
    case Ellipse:
        c.ellipse(box(r));
        break;
    case Rectangle:
        c.rectangle(box(r));
        break;
    case RoundRect: {
        const QRectF b = box(r);
        const QPointF corner = point(r);
        c.roundRect(b, QSizeF(corner.x(), corner.y()));
        break;
    }
    case Arc:
    case Chord:
    case Pie:
    case ArcTo: {
        const QRectF b = box(r);
        const QPointF start = point(r);
        const QPointF end = point(r);
        const Canvas::ArcKind kind = type == Arc     ? Canvas::ArcKind::Arc
                                     : type == Chord ? Canvas::ArcKind::Chord
                                     : type == Pie   ? Canvas::ArcKind::Pie
                                                     : Canvas::ArcKind::ArcTo;
        c.arc(b, start, end, kind);
        break;
    }
    case SetArcDirection:
        // 2 is the clockwise direction; any other value, valid or not, counts as counterclockwise.
        s.arcCounterClockwise = r.u32() != 2;
        break;
    case SetMiterLimit:
        s.miterLimit = r.u32();
        break;
    case BeginPath:
        c.beginPath();
        break;
    case EndPath:
        c.endPath();
        break;
    case CloseFigure:
        c.closeFigure();
        break;
    case FillPath:
        c.fillPath();
        break;
    case StrokeAndFillPath:
        c.strokeAndFillPath();
        break;
    case StrokePath:
        c.strokePath();
        break;
    case WidenPath:
        c.widenPath();
        break;
    case SelectClipPath:
        c.selectClipPath(static_cast<int>(r.u32()));
        break;
    case AbortPath:
        c.abortPath();
        break;
    case FillRgn:
    case FrameRgn:
    case InvertRgn:
    case PaintRgn:
        regionRecord(type, r);
        break;
    case ExtSelectClipRgn:
        extSelectClipRgn(r);
        break;
    case BitBlt:
    case StretchBlt:
    case MaskBlt:
    case AlphaBlend:
    case TransparentBlt:
        bitBlt(type, r);
        break;
    case StretchDiBits:
        stretchDiBits(r);
        break;
    case SetDiBitsToDevice:
        setDiBitsToDevice(r);
        break;
    case ExtTextOutA:
    case ExtTextOutW:
    case PolyTextOutA:
    case PolyTextOutW:
        textRecord(type, r);
        break;
    case SmallTextOut:
        smallText(r);
        break;
    case GradientFill:
        gradientFill(r);
        break;
    default:
        break;
    }
    return true;
}

// Draws the five single-shape records and their 16-bit twins. The 16 skipped bytes are the
// record's bounding rectangle, which playing does not need.
void EmfPlayer::poly(std::uint32_t type, RecordReader &r)
{
    r.skip(16);
    const bool small = type >= PolyBezier16;
    const QPolygonF p = points(r, r.u32(), small);
    if (p.isEmpty())
        return;
    // Moves a 16-bit type down to its 32-bit twin so one switch serves both: Polyline16 is 87, and
    // 87 - 83 = 4 is Polyline. The default branch is PolylineTo, the one type left among those
    // playRecord sends here.
    switch (small ? type - (PolyBezier16 - PolyBezier) : type) {
    case PolyBezier:
        canvas_->polyBezier(p);
        break;
    case Polygon:
        canvas_->polygon(p);
        break;
    case Polyline:
        canvas_->polyline(p);
        break;
    case PolyBezierTo:
        canvas_->polyBezierTo(p);
        break;
    default:
        canvas_->polylineTo(p);
        break;
    }
}

// The record holds the number of shapes, the total of points, one size per shape and then the
// points of the shapes in one run. The sizes are therefore read and checked as a whole before the
// first point is touched.
void EmfPlayer::polyPoly(std::uint32_t type, RecordReader &r)
{
    r.skip(16);
    const bool small = type == PolyPolyline16 || type == PolyPolygon16;
    const std::uint32_t count = r.u32();
    const std::uint32_t total = r.u32();
    if (count > r.remaining() / 4 || total > limits::kMaxPointsPerRecord)
        return;
    QVector<std::uint32_t> sizes;
    // Summed in 64 bits, since a few large 32-bit sizes would wrap round and pass the tests below.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        sizes.append(r.u32());
        sum += sizes.back();
    }
    // The sizes must fit both the stated total and the bytes really left. Sizes 3 and 4 with a
    // total of 7 need 28 bytes in the small form and 56 in the large one.
    if (sum > total || sum > static_cast<std::uint64_t>(r.remaining() / (small ? 4 : 8)))
        return;
    QVector<QPolygonF> shapes;
    for (const std::uint32_t n : sizes)
        shapes.append(points(r, n, small));
    if (type == PolyPolygon || type == PolyPolygon16)
        canvas_->polyPolygon(shapes);
    else
        canvas_->polyPolyline(shapes);
}

void EmfPlayer::polyDraw(RecordReader &r, bool small)
{
    r.skip(16);
    const std::uint32_t count = r.u32();
    const QPolygonF p = points(r, count, small);
    // One type byte per point follows the points. It is sized by the points actually read, so a
    // refused point list asks for no bytes and nothing is drawn.
    const QByteArrayView types = r.bytes(p.size());
    if (!p.isEmpty() && r.ok())
        canvas_->polyDraw(p, types.toByteArray());
}

void EmfPlayer::modifyWorldTransform(RecordReader &r, bool set)
{
    const double m11 = r.f32();
    const double m12 = r.f32();
    const double m21 = r.f32();
    const double m22 = r.f32();
    const double dx = r.f32();
    const double dy = r.f32();
    // A set record carries no mode word, so it is treated as mode 4, replace. Reading a mode there
    // would run past the record's own data.
    const std::uint32_t mode = set ? 4 : r.u32();
    const double values[] = {m11, m12, m21, m22, dx, dy};
    // An infinite or NaN element would stay in the world matrix and spoil whatever is drawn after
    // it, so such a record changes nothing.
    if (!r.ok() || !std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return;
    const QTransform x(m11, m12, m21, m22, dx, dy);
    QTransform &world = canvas_->dc().state().world;
    switch (mode) {
    case 1:
        world = QTransform();
        break;
    case 2:
        // QTransform applies the left factor first. Mode 2 therefore runs the new matrix before
        // the current one and mode 3 after it; with a shift and a scale the two give different
        // places, so the operands must not be exchanged.
        world = x * world;
        break;
    case 3:
        world = world * x;
        break;
    case 4:
        world = x;
        break;
    default:
        break;
    }
}

// Copies an object into the drawing state, from the fixed stock set or from the file's table.
// Because the state holds its own copy, deleting or replacing the table entry later does not
// disturb the pen, brush or font in use.
void EmfPlayer::select(std::uint32_t index)
{
    DcState &s = canvas_->dc().state();
    // The top bit marks a stock object, and the rest is its number: 0x80000005 is stock object 5,
    // the null brush. Stock objects are not in the table, so this must be settled before the
    // lookup below.
    if (index & 0x80000000) {
        const std::uint32_t stock = index & 0x7FFFFFFF;
        // White, light grey, grey, dark grey and black, indexed by stock numbers 0 to 4. The three
        // channels are equal in all five, so the byte order of the colour does not matter here.
        static constexpr std::uint32_t kBrushColors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        GdiBrush brush;
        GdiPen pen;
        GdiFont font;
        switch (stock) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            brush.color = kBrushColors[stock];
            s.brush = brush;
            break;
        case 5:
            brush.style = GdiBrush::Style::Null;
            s.brush = brush;
            break;
        case 6:
            pen.color = 0xFFFFFF;
            s.pen = pen;
            break;
        case 7:
        case 19:
            s.pen = pen;
            break;
        case 8:
            // Style 5 is the null pen, which draws no line; createExtPen uses the same value for a
            // pen with a null brush.
            pen.style = 5;
            s.pen = pen;
            break;
        // The fixed-pitch stock fonts. The remaining stock fonts below take GdiFont's defaults.
        case 10:
        case 11:
        case 16:
            font.face = QStringLiteral("Courier New");
            font.pitchAndFamily = 0x31;
            s.font = font;
            break;
        case 12:
        case 13:
        case 14:
        case 17:
            s.font = font;
            break;
        case 15:
            s.palette = GdiPalette();
            break;
        case 18:
            s.brush = brush;
            break;
        default:
            break;
        }
        return;
    }
    // An index with no object behind it leaves the state as it was, so drawing continues with what
    // was selected before.
    const GdiObject *object = objects_->get(index);
    if (!object)
        return;
    if (const auto *pen = std::get_if<GdiPen>(object))
        s.pen = *pen;
    else if (const auto *brush = std::get_if<GdiBrush>(object))
        s.brush = *brush;
    else if (const auto *font = std::get_if<GdiFont>(object))
        s.font = *font;
    else if (const auto *palette = std::get_if<GdiPalette>(object))
        s.palette = *palette;
}

void EmfPlayer::createPen(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    GdiPen pen;
    pen.style = r.u32();
    pen.width = r.i32();
    // The width is stored as a point, of which x is the width; y is read merely to reach the
    // colour.
    r.i32();
    pen.color = r.u32();
    if (r.ok())
        objects_->put(index, pen);
}

// The extended pen adds a brush style and a list of dash lengths. The 16 skipped bytes locate an
// optional bitmap for the pen, which is not used.
void EmfPlayer::createExtPen(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    r.skip(16);
    GdiPen pen;
    pen.style = r.u32();
    pen.width = r.u32();
    const std::uint32_t brushStyle = r.u32();
    pen.color = r.u32();
    r.u32();
    const std::uint32_t entries = r.u32();
    if (!r.ok())
        return;
    // The stated number of dashes is bounded twice: at 64, and by the bytes left in the record. A
    // short record thus yields a shorter list, not an error.
    for (std::uint32_t i = 0; i < entries && i < 64 && r.has(4); ++i)
        pen.dashes.append(r.u32());
    // The pen type sits in these four bits; zero is cosmetic, and a geometric pen has 0x00010000
    // set.
    pen.cosmetic = (pen.style & 0x000F0000) == 0;
    // A null brush means an invisible line, which is expressed as line style 5 in the low four
    // bits while the type and cap bits survive: 0x00010000 becomes 0x00010005.
    if (brushStyle == 1)
        pen.style = (pen.style & ~0xFu) | 5;
    objects_->put(index, pen);
}

void EmfPlayer::createBrush(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    const std::uint32_t style = r.u32();
    GdiBrush brush;
    brush.color = r.u32();
    brush.hatch = static_cast<int>(r.u32());
    // Style 1 is null and 2 is hatched. Any other number becomes solid in the given colour, so an
    // unexpected style still paints something.
    brush.style = style == 1 ? GdiBrush::Style::Null : style == 2 ? GdiBrush::Style::Hatched : GdiBrush::Style::Solid;
    if (r.ok())
        objects_->put(index, brush);
}

// Fetches a bitmap embedded in a record. `usageAt` is the offset of the colour-use word; `infoAt`
// is that of four words in a row: offset and size of the header, then offset and size of the bits.
// Palette indices are resolved against the palette selected at this moment. `topDown` is optional
// and is written only on success.
std::optional<QImage> EmfPlayer::bitmap(const RecordReader &record, qsizetype usageAt, qsizetype infoAt, bool keepAlpha,
                                        bool *topDown) const
{
    const std::uint32_t usage = record.u32At(usageAt);
    const QByteArrayView info = record.slice(record.u32At(infoAt), record.u32At(infoAt + 4));
    const QByteArrayView bits = record.slice(record.u32At(infoAt + 8), record.u32At(infoAt + 12));
    if (info.isEmpty())
        return std::nullopt;
    const auto decoded = dib::decode(info, bits, usage == 1 ? dib::ColorUse::PaletteIndices : dib::ColorUse::Rgb,
                                     canvas_->dc().state().palette, keepAlpha);
    // Charges one unit per 16 pixels, so a 640 x 480 bitmap costs 19200. The multiplication is
    // done in 64 bits. When the budget is spent the decoded image is dropped and the caller sees
    // the same result as for a damaged one.
    if (!decoded ||
        !canvas_->budget().work(static_cast<std::int64_t>(decoded->image.width()) * decoded->image.height() / 16))
        return std::nullopt;
    if (topDown)
        *topDown = decoded->topDown;
    return decoded->image;
}

void EmfPlayer::createPatternBrush(RecordReader &r, bool mono)
{
    const std::uint32_t index = r.u32();
    GdiBrush brush;
    // Mid grey stands in when the bitmap is missing, damaged or too large. The brush is stored in
    // any case, so that a later select of this index does not leave an unrelated brush in use.
    brush.color = 0x808080;
    // Layout: ihBrush, iUsage, offBmi, cbBmi, offBits, cbBits.
    const RecordReader &record = r;
    const std::optional<QImage> image = bitmap(record, 12, 16, false, nullptr);
    // Besides the side limits, the object table has a say on how many pixels it keeps in total:
    // many brushes, small one by one, could otherwise add up without bound.
    if (image && image->width() <= limits::kMaxPatternSide && image->height() <= limits::kMaxPatternSide &&
        objects_->canStorePixels(static_cast<std::int64_t>(image->width()) * image->height())) {
        brush.style = GdiBrush::Style::Pattern;
        brush.pattern = *image;
        brush.monochrome = mono;
    }
    objects_->put(index, brush);
}

void EmfPlayer::createFont(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    GdiFont font;
    font.height = r.i32();
    font.width = r.i32();
    font.escapement = r.i32();
    font.orientation = r.i32();
    font.weight = r.i32();
    font.italic = r.u8();
    font.underline = r.u8();
    font.strikeOut = r.u8();
    font.charset = r.u8();
    // Three one-byte fields, the two precisions and the quality, lie between the character set and
    // the pitch; without this step the pitch and the face name would be read from the wrong place.
    r.skip(3);
    font.pitchAndFamily = r.u8();
    if (!r.ok())
        return;
    // The name field is 32 UTF-16 units, 64 bytes, but a shorter record is accepted with what it
    // has.
    const QString face = text::decodeUtf16(r.bytes(std::min<qsizetype>(64, r.remaining())), 32);
    // Whatever follows the first zero character is leftover memory, not part of the name, and is
    // cut off. Without a zero character the full 32 units are kept.
    font.face = face.left(face.indexOf(QChar(0)) < 0 ? face.size() : face.indexOf(QChar(0))).trimmed();
    objects_->put(index, font);
}

void EmfPlayer::createPalette(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    // The palette's version word, read to reach the entry count.
    r.u16();
    const int count = std::min<int>(r.u16(), limits::kMaxPaletteEntries);
    GdiPalette palette;
    for (int i = 0; i < count && r.has(4); ++i) {
        const std::uint32_t e = r.u32();
        // An entry holds red in its lowest byte, then green and blue, while qRgb builds red
        // highest: 0x000000FF is pure red and gives qRgb(255, 0, 0). The top byte holds flags and
        // is ignored.
        palette.entries.append(qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF));
    }
    if (r.ok())
        objects_->put(index, palette);
}

// Overwrites part of a stored palette. The palette keeps its length: entries beyond its end are
// dropped, and a start past the end changes nothing.
void EmfPlayer::setPaletteEntries(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    const std::uint32_t start = r.u32();
    const std::uint32_t count = r.u32();
    const GdiObject *object = objects_->get(index);
    const auto *palette = object ? std::get_if<GdiPalette>(object) : nullptr;
    if (!palette || start > static_cast<std::uint32_t>(palette->entries.size()))
        return;
    // The table hands out a const object, so the change is made on a copy and put back under the
    // same index.
    GdiPalette changed = *palette;
    for (std::uint32_t i = 0; i < count && r.has(4) && start + i < static_cast<std::uint32_t>(changed.entries.size());
         ++i) {
        const std::uint32_t e = r.u32();
        changed.entries[start + i] = qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF);
    }
    objects_->put(index, changed);
}

// Draws one text item whose 40-byte description starts at `at`. The string and the advances are
// found through offsets counted from the record's start, which is why the whole record is needed
// as well as the position.
void EmfPlayer::emrText(const RecordReader &record, qsizetype at, bool wide)
{
    RecordReader r(record.all());
    r.seek(at);
    Canvas::TextRun run;
    run.reference = point(r);
    const std::uint32_t count = r.u32();
    const std::uint32_t offString = r.u32();
    run.options = r.u32();
    const QRectF rect = box(r);
    const std::uint32_t offDx = r.u32();
    // Two limits apply: a count above four times the maximum is taken as damage and the text is
    // dropped, while one between the maximum and that is cut to the maximum further down.
    if (!r.ok() || count > static_cast<std::uint32_t>(limits::kMaxTextChars) * 4)
        return;
    // The rectangle is present in the record even when it means nothing, so it is passed on only
    // when the options ask for filling or clipping and do not declare it absent.
    if (!(run.options & kEtoNoRect) && (run.options & (Canvas::EtoOpaque | Canvas::EtoClipped)))
        run.rect = rect;
    const qsizetype chars = std::min<qsizetype>(count, limits::kMaxTextChars);
    const QByteArrayView raw = record.slice(offString, chars * (wide ? 2 : 1));
    if (raw.isEmpty() && chars > 0) {
        // The string lies outside the record. An empty run is still sent so that the options and
        // rectangle, an opaque background for instance, reach the canvas.
        canvas_->text(Canvas::TextRun{run.reference, QString(), {}, run.options, run.rect});
        return;
    }
    const GdiFont &font = canvas_->dc().state().font;
    // Character set 2 is the symbol set. A font named Symbol counts too whatever its character set
    // says, since its codes would come out as ordinary letters.
    const bool symbol = font.charset == 2 || font.face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
    // Glyph indices are numbers private to a font and cannot be turned into characters, so the run
    // goes on without text.
    if (run.options & kEtoGlyphIndex)
        run.text.clear();
    else if (wide)
        run.text = symbol ? text::symbolToUnicode(text::decodeUtf16(raw, chars)) : text::decodeUtf16(raw, chars);
    else
        run.text = text::decodeAnsi(raw, symbol ? 2 : font.charset);
    // With the two-way option an advance is a pair, x then y, and the x of the pair is used. Three
    // characters then read offsets 0, 8 and 16 instead of 0, 4 and 8.
    const int step = (run.options & kEtoPdy) ? 2 : 1;
    const QByteArrayView dx = record.slice(offDx, chars * 4 * step);
    // Advances are stored per character of the string. In a multi-byte character set two bytes may
    // decode to one character, and the advances would then no longer line up with the text, so
    // they are left out and the canvas gets an empty list.
    if (!dx.isEmpty() && (wide || run.text.size() == chars)) {
        const RecordReader d(dx);
        for (qsizetype i = 0; i < chars; ++i)
            run.dx.append(d.i32At(i * 4 * step));
    }
    canvas_->text(run);
}

void EmfPlayer::textRecord(std::uint32_t type, RecordReader &r)
{
    const bool wide = type == ExtTextOutW || type == PolyTextOutW;
    if (type == ExtTextOutA || type == ExtTextOutW) {
        emrText(r, 36, wide);
        return;
    }
    // The poly form holds a number of strings at offset 36 and then 40-byte descriptions: the
    // first at 40, the second at 80. The loop also ends where a full description no longer fits,
    // so a false count does no harm.
    const std::uint32_t strings = r.u32At(36);
    for (std::uint32_t i = 0; i < strings && 40 + static_cast<qsizetype>(i) * 40 + 40 <= r.size(); ++i)
        emrText(r, 40 + static_cast<qsizetype>(i) * 40, wide);
}

// The compact text record: the string follows the fixed fields directly instead of through an
// offset, and there are no advances.
void EmfPlayer::smallText(RecordReader &r)
{
    Canvas::TextRun run;
    run.reference = point(r);
    const std::uint32_t count = r.u32();
    run.options = r.u32();
    // Graphics mode and the two scale factors, 4 bytes apiece, are not used.
    r.skip(12);
    // Unlike in emrText, the rectangle is truly absent from the record when this option is set. It
    // must be read exactly when present, even if unused, or the string would start 16 bytes off.
    if (!(run.options & kEtoNoRect)) {
        const QRectF rect = box(r);
        if (run.options & (Canvas::EtoOpaque | Canvas::EtoClipped))
            run.rect = rect;
    }
    const bool small = run.options & kEtoSmallChars;
    const qsizetype chars = std::min<qsizetype>(count, limits::kMaxTextChars);
    const QByteArrayView raw = r.bytes(std::min<qsizetype>(chars * (small ? 1 : 2), r.remaining()));
    if (!r.ok() || (run.options & kEtoGlyphIndex))
        return;
    const GdiFont &font = canvas_->dc().state().font;
    run.text = small ? text::decodeAnsi(raw, font.charset) : text::decodeUtf16(raw, chars);
    canvas_->text(run);
}

// Turns region data, a header of at least 32 bytes and a list of rectangles, into a path. No value
// means the data is damaged or the budget is spent; an empty path means a valid region without
// area. Callers depend on that difference.
std::optional<QPainterPath> EmfPlayer::regionData(const RecordReader &record, qsizetype at, std::uint32_t size) const
{
    const RecordReader r(record.slice(at, size));
    const std::uint32_t headerSize = r.u32At(0);
    const std::uint32_t count = r.u32At(8);
    if (r.size() < 32 || headerSize < 32 || headerSize > static_cast<std::uint64_t>(r.size()))
        return std::nullopt;
    // The rectangles are counted by what fits, not by what is claimed: 64 bytes with a 32-byte
    // header hold two, even if the count says five. The test above guarantees that this
    // subtraction does not go below zero.
    const std::uint64_t available = (r.size() - headerSize) / 16;
    const std::uint64_t rects = std::min<std::uint64_t>({count, available, limits::kMaxRegionRects});
    if (!canvas_->budget().work(static_cast<std::int64_t>(rects)))
        return std::nullopt;
    QPainterPath area;
    // With the default odd-even rule, an area covered by two overlapping rectangles would become a
    // hole.
    area.setFillRule(Qt::WindingFill);
    for (std::uint64_t i = 0; i < rects; ++i) {
        const qsizetype o = headerSize + static_cast<qsizetype>(i) * 16;
        const QRectF rect(QPointF(r.i32At(o), r.i32At(o + 4)), QPointF(r.i32At(o + 8), r.i32At(o + 12)));
        if (rect.width() > 0 && rect.height() > 0)
            area.addRect(rect);
    }
    return area;
}

// The four region records share the bounds and the data size, then differ in what stands before
// the data. Invert and paint have nothing there (data at 28), fill has a brush index (32), and
// frame has a brush index and a stroke size (40).
void EmfPlayer::regionRecord(std::uint32_t type, RecordReader &r)
{
    r.skip(16);
    const std::uint32_t size = r.u32();
    if (type == InvertRgn || type == PaintRgn) {
        const auto area = regionData(r, 28, size);
        if (!area)
            return;
        if (type == InvertRgn)
            canvas_->invertArea(*area);
        else
            canvas_->fillArea(*area, canvas_->dc().state().brush);
        return;
    }
    const GdiObject *object = objects_->get(r.u32());
    const GdiBrush *brush = object ? std::get_if<GdiBrush>(object) : nullptr;
    if (type == FillRgn) {
        const auto area = regionData(r, 32, size);
        if (area && brush)
            canvas_->fillArea(*area, *brush);
        return;
    }
    const double width = r.i32();
    const double height = r.i32();
    const auto area = regionData(r, 40, size);
    if (area && brush)
        canvas_->frameArea(*area, *brush, QSizeF(width, height));
}

void EmfPlayer::extSelectClipRgn(RecordReader &r)
{
    const std::uint32_t size = r.u32();
    const int mode = static_cast<int>(r.u32());
    if (!r.ok())
        return;
    // Less than a region header means that no region is given. That is passed on as an empty
    // optional with the mode, whereas damaged data below leaves the clip as it was.
    if (size < 32) {
        canvas_->selectClipArea(std::nullopt, mode);
        return;
    }
    if (const auto area = regionData(r, 16, size))
        canvas_->selectClipArea(area, mode);
}

// Handles five block transfers whose fixed fields agree up to offset 100. The word read as `rop`
// is a raster operation for some of them, blend settings for AlphaBlend and the transparent colour
// for TransparentBlt, so it must be interpreted by type.
void EmfPlayer::bitBlt(std::uint32_t type, RecordReader &r)
{
    r.skip(16);
    const QPointF dest = point(r);
    const double cx = r.i32();
    const double cy = r.i32();
    const std::uint32_t rop = r.u32();
    const QPointF src = point(r);
    const double m11 = r.f32();
    const double m12 = r.f32();
    const double m21 = r.f32();
    const double m22 = r.f32();
    const double dx = r.f32();
    const double dy = r.f32();
    r.u32();
    // The size of the bitmap header; zero means the record has no source and paints with the brush
    // alone.
    const bool hasBitmap = r.u32At(88) != 0;
    // The stretching kinds keep a source size of their own at offsets 100 and 104. The others copy
    // at the destination's size; in MaskBlt those offsets hold mask fields and must not be read as
    // a size.
    const bool stretch = type != BitBlt && type != MaskBlt;
    const double srcW = stretch ? r.i32At(100) : cx;
    const double srcH = stretch ? r.i32At(104) : cy;
    if (!r.ok() || (stretch && r.size() < 108))
        return;
    const QRectF target(dest, QSizeF(cx, cy));
    if (!hasBitmap) {
        // Where the word is not a plain raster operation, 0x00CC0020, source copy, is passed
        // instead, so that a blend setting or a colour is not run as an operation.
        canvas_->patternBlit(target, type == BitBlt || type == StretchBlt ? rop : 0x00CC0020);
        return;
    }
    // The lowest bit of the top byte says that the pixels carry their own alpha. The decoder must
    // know this too, as it makes pixels opaque otherwise.
    const bool alpha = type == AlphaBlend && ((rop >> 24) & 1);
    const std::optional<QImage> image = bitmap(r, 80, 84, alpha, nullptr);
    if (!image)
        return;
    QRectF source(src, QSizeF(srcW, srcH));
    const QTransform xform(m11, m12, m21, m22, dx, dy);
    const double values[] = {m11, m12, m21, m22, dx, dy};
    // The source rectangle is given in the source's own coordinates and is brought to bitmap
    // pixels by its transform. A matrix that is not finite or cannot be inverted is ignored and
    // the rectangle is used as it stands.
    if (std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }) &&
        xform.isInvertible() && !xform.isIdentity())
        source = xform.mapRect(source);
    switch (type) {
    case AlphaBlend:
        // The third byte is the overall opacity: 0x01800000 means 128 of 255 together with
        // per-pixel alpha.
        canvas_->alphaBlit(target, *image, source, static_cast<int>((rop >> 16) & 0xFF), alpha);
        break;
    case TransparentBlt: {
        // Works on an image of its own in a known 32-bit layout, so that scanLine can be read as
        // QRgb. The bitmap was decoded without alpha, so premultiplying has not shifted the
        // colours compared below.
        QImage keyed = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The colour is stored with red lowest: 0x0000FF00 is green. Matching pixels become 0,
        // fully transparent, and the rest is then drawn as an ordinary copy. Alpha is masked out
        // of the comparison on both sides.
        const QRgb key = qRgb(rop & 0xFF, (rop >> 8) & 0xFF, (rop >> 16) & 0xFF);
        for (int y = 0; y < keyed.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
            }
        }
        canvas_->blit(target, keyed, source, 0x00CC0020);
        break;
    }
    case MaskBlt:
        canvas_->blit(target, *image, source, 0x00CC0020);
        break;
    default:
        canvas_->blit(target, *image, source, rop);
        break;
    }
}

// Field order matters here: the destination position comes early, but its size stands last, after
// the bitmap offsets and the raster operation.
void EmfPlayer::stretchDiBits(RecordReader &r)
{
    r.skip(16);
    const QPointF dest = point(r);
    const QPointF src = point(r);
    const double srcW = r.i32();
    const double srcH = r.i32();
    r.skip(16);
    r.u32();
    const std::uint32_t rop = r.u32();
    const double cx = r.i32();
    const double cy = r.i32();
    if (!r.ok())
        return;
    const QRectF target(dest, QSizeF(cx, cy));
    bool topDown = false;
    // A header size of zero at offset 52 means no bitmap; bitmap() is then not tried and the brush
    // paints the target.
    const std::optional<QImage> image = r.u32At(52) == 0 ? std::nullopt : bitmap(r, 64, 48, false, &topDown);
    if (!image) {
        canvas_->patternBlit(target, rop);
        return;
    }
    QRectF source(src, QSizeF(srcW, srcH));
    if (!topDown)
        source.moveTop(image->height() - src.y() - srcH);
    canvas_->blit(target, *image, source, rop);
}

// Copies without scaling, whatever the mapping mode. The size is meant in device pixels, but
// Canvas::blit takes a logical rectangle, so the target is built in device space and mapped back.
void EmfPlayer::setDiBitsToDevice(RecordReader &r)
{
    r.skip(16);
    const QPointF dest = point(r);
    const QPointF src = point(r);
    const double w = r.i32();
    const double h = r.i32();
    if (!r.ok())
        return;
    bool topDown = false;
    const std::optional<QImage> image = bitmap(r, 64, 48, false, &topDown);
    if (!image)
        return;
    // One bitmap pixel per device pixel, placed at a logical point.
    const QTransform toDevice = canvas_->dc().logicalToDevice();
    // A mapping that collapses an axis has no inverse, and no logical rectangle would match the
    // wanted pixels.
    if (!toDevice.isInvertible())
        return;
    const QPointF at = toDevice.map(dest);
    // At two device pixels per logical unit, a bitmap 100 pixels wide gets a target 50 units wide,
    // which the canvas maps to 100 pixels again.
    const QRectF target = toDevice.inverted().mapRect(QRectF(at, QSizeF(w, h)));
    QRectF source(src, QSizeF(w, h));
    if (!topDown)
        source.moveTop(image->height() - src.y() - h);
    canvas_->blit(target, *image, source, 0x00CC0020);
}

// Paints gradients out of plain filled areas: one flat colour for a triangle, 32 bands for a
// rectangle. The vertices come first in the record, and the shapes after them refer to vertices by
// index.
void EmfPlayer::gradientFill(RecordReader &r)
{
    r.skip(16);
    const std::uint32_t vertexCount = r.u32();
    const std::uint32_t shapes = r.u32();
    const std::uint32_t mode = r.u32();
    // A vertex takes 16 bytes and a shape at least 8 (two indices; a triangle has three). Both
    // counts are held to the record's length before the lists are filled, which also keeps their
    // sum from overflowing.
    if (!r.ok() || vertexCount > r.remaining() / 16 || shapes > r.remaining() / 8 ||
        !canvas_->budget().work(vertexCount + shapes))
        return;
    QVector<QPointF> where;
    QVector<QColor> colors;
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        where.append(point(r));
        colors.append(vertexColor(r));
    }
    // Indices come from the file and must be checked before they are used on `where` and `colors`.
    const auto vertex = [&](std::uint32_t i) { return i < vertexCount; };
    for (std::uint32_t i = 0; i < shapes && r.ok(); ++i) {
        // Mode 2 is triangles. The indices of a shape are read together before any is checked, so
        // that skipping a bad shape leaves the reader at the next one.
        if (mode == 2) {
            const std::uint32_t a = r.u32();
            const std::uint32_t b = r.u32();
            const std::uint32_t c = r.u32();
            if (!vertex(a) || !vertex(b) || !vertex(c))
                continue;
            // A triangle takes the mean of its corners' colours.
            const QColor mean((colors[a].red() + colors[b].red() + colors[c].red()) / 3,
                              (colors[a].green() + colors[b].green() + colors[c].green()) / 3,
                              (colors[a].blue() + colors[b].blue() + colors[c].blue()) / 3);
            QPainterPath path;
            path.addPolygon(QPolygonF({where[a], where[b], where[c]}));
            path.closeSubpath();
            GdiBrush brush;
            // Brush colours have red in the lowest byte and blue in the third, the reverse of
            // QRgb, so QColor's own packed value would exchange red and blue.
            brush.color = static_cast<std::uint32_t>(mean.red() | (mean.green() << 8) | (mean.blue() << 16));
            canvas_->fillArea(path, brush);
            continue;
        }
        const std::uint32_t a = r.u32();
        const std::uint32_t b = r.u32();
        if (!vertex(a) || !vertex(b))
            continue;
        const QRectF rect = QRectF(where[a], where[b]).normalized();
        const int steps = 32;
        for (int k = 0; k < steps; ++k) {
            const double t0 = static_cast<double>(k) / steps;
            const double t1 = static_cast<double>(k + 1) / steps;
            // A band takes the colour at its middle. From 0 to 255 the first band has tm = 1/64
            // and the value 3, the last 63/64 and the value 251, so the error is spread evenly
            // over both ends.
            const double tm = (t0 + t1) / 2;
            const QColor mix(static_cast<int>(colors[a].red() + (colors[b].red() - colors[a].red()) * tm),
                             static_cast<int>(colors[a].green() + (colors[b].green() - colors[a].green()) * tm),
                             static_cast<int>(colors[a].blue() + (colors[b].blue() - colors[a].blue()) * tm));
            // Mode 1 changes colour from top to bottom and stacks the bands; any mode other than 1
            // and 2 is drawn from left to right. A band ends at the fraction where the next one
            // starts, so together they cover the rectangle.
            const QRectF band =
                mode == 1
                    ? QRectF(rect.left(), rect.top() + rect.height() * t0, rect.width(), rect.height() * (t1 - t0))
                    : QRectF(rect.left() + rect.width() * t0, rect.top(), rect.width() * (t1 - t0), rect.height());
            QPainterPath path;
            path.addRect(band);
            GdiBrush brush;
            brush.color = static_cast<std::uint32_t>(mix.red() | (mix.green() << 8) | (mix.blue() << 16));
            canvas_->fillArea(path, brush);
        }
    }
}

} // namespace metafile
