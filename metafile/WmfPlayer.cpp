// SPDX-License-Identifier: MIT
#include "metafile/WmfPlayer.h"

#include "metafile/Dib.h"
#include "metafile/Limits.h"
#include "metafile/TextCodec.h"

#include <QPainterPath>
#include <algorithm>

namespace metafile {

namespace {

// Plays a WMF file's records onto a Canvas. Opening checks the header and settles the frame, taken
// from the placeable header, else from the first window the records set, else from a trial run
// that only measures. Each call to play then builds a new object table, maps the frame one to one
// and walks the records, handing each to playRecord with a reader limited to its parameters.
// Drawing state lives in the canvas's device context, created objects live in the table, and
// selecting an object carries it from the table to the state. canvas_ and objects_ are set only
// while play runs, so the record helpers must not be called outside it.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// Bytes the placeable header puts in front of the standard one; offsets into the standard header
// are shifted by this much.
constexpr qsizetype kPlaceableSize = 22;
// Assumed when a placeable header gives no units per inch, and for a frame taken from the window
// records.
constexpr double kPlainUnitsPerInch = 1440;
// Assumed for a frame that had to be measured from the drawing itself.
constexpr double kMeasuredUnitsPerInch = 96;

// The code also relies on the two halves of these numbers: bitmapOp computes the length of a
// bitmapless record from the high byte, and playRecord recognises create records by a low byte
// from 0xF7 up.
enum Function : std::uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    BitBlt = 0x0922,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    StretchBlt = 0x0B23,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

// Charsets in which one character may take two bytes; they are the ones codecName maps to
// Shift_JIS, windows-949, GBK and Big5.
bool isDbcs(std::uint8_t charset)
{
    return charset == 128 || charset == 129 || charset == 134 || charset == 136;
}

// Per-character advances from per-byte ones: a double-byte character gets
// the sum of its two bytes' advances.
QVector<double> charAdvances(QByteArrayView bytes, const QVector<double> &perByte, std::uint8_t charset)
{
    // One byte is one character here, so the advances already line up with the decoded text.
    if (!isDbcs(charset))
        return perByte;
    QVector<double> out;
    for (qsizetype i = 0; i < bytes.size() && i < perByte.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // Shift_JIS has single-byte katakana between its two lead ranges, so 0xB1 stands alone
        // there but starts a pair in the other three charsets.
        const bool lead = charset == 128 ? ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) : b >= 0x81;
        // Bytes 0x41 0x88 0x9F with advances 10, 8, 8 give 10 and 16. A lead byte whose partner or
        // partner's advance is absent keeps its own advance.
        if (lead && i + 1 < bytes.size() && i + 1 < perByte.size()) {
            out.append(perByte[i] + perByte[i + 1]);
            ++i;
        } else {
            out.append(perByte[i]);
        }
    }
    return out;
}

} // namespace

WmfPlayer::WmfPlayer(QByteArrayView bytes, qsizetype firstRecord, int objectCount)
    : bytes_(bytes)
    , firstRecord_(firstRecord)
    , objectCount_(objectCount)
{
}

// A plain WMF has no magic number, so three header fields together must carry plausible values.
// Data too short for them reads as zero and fails the test.
bool WmfPlayer::looksLike(QByteArrayView bytes)
{
    const RecordReader r(bytes);
    if (r.u32At(0) == kPlaceableKey)
        return true;
    const std::uint16_t type = r.u16At(0);
    const std::uint16_t headerWords = r.u16At(2);
    const std::uint16_t version = r.u16At(4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

std::optional<WmfPlayer> WmfPlayer::open(QByteArrayView bytes, QString *why)
{
    auto refuse = [why](const char *text) -> std::optional<WmfPlayer> {
        if (why)
            *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    if (!looksLike(bytes))
        return refuse("not a Windows metafile");
    const RecordReader r(bytes);
    const bool placeable = r.u32At(0) == kPlaceableKey;
    const qsizetype header = placeable ? kPlaceableSize : 0;
    // The standard header takes 18 bytes, so a plain file needs at least 18 and a placeable one
    // 40.
    if (bytes.size() < header + 18)
        return refuse("metafile header truncated");
    // For a placeable file looksLike saw only the key, so the standard header behind it is checked
    // here for the first time.
    if (r.u16At(header + 2) != 9)
        return refuse("metafile header damaged");
    WmfPlayer player(bytes, header + 18, r.u16At(header + 14));
    if (!player.findFrame(placeable, why))
        return std::nullopt;
    return player;
}

// Tries the sources of a frame from the most explicit to the least. Once a source supplies a box,
// makeFrame's verdict on it is final, and a refusal does not fall through to the next source.
bool WmfPlayer::findFrame(bool placeable, QString *why)
{
    const RecordReader r(bytes_);
    if (placeable) {
        const double left = static_cast<std::int16_t>(r.u16At(6));
        const double top = static_cast<std::int16_t>(r.u16At(8));
        const double right = static_cast<std::int16_t>(r.u16At(10));
        const double bottom = static_cast<std::int16_t>(r.u16At(12));
        // At 1440 units per inch, a box 2880 units wide comes to 50.8 mm.
        const double inch = r.u16At(14) == 0 ? kPlainUnitsPerInch : r.u16At(14);
        // The corners may be stored in either order, and normalizing makes width and height
        // positive. An empty box is passed over in favour of the window records.
        const QRectF box = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        if (box.width() > 0 && box.height() > 0) {
            auto frame = makeFrame(Kind::Wmf, box, QSizeF(inch / 25.4, inch / 25.4), why);
            if (frame)
                frame_ = *frame;
            return frame.has_value();
        }
    }
    // The first window the records set, unless a fixed map mode makes
    // windows meaningless.
    std::optional<QPointF> origin;
    std::optional<QPointF> extent;
    bool fixedMode = false;
    qsizetype at = firstRecord_;
    // This scan runs before any canvas or budget exists, so it has its own limit on the number of
    // records.
    for (std::int64_t n = 0; n < limits::kMaxRecords && at + 6 <= bytes_.size(); ++n) {
        const std::uint32_t words = r.u32At(at);
        const std::uint16_t function = r.u16At(at + 4);
        // A length under 3 words can't cover the record's own 6-byte head, and zero would keep the
        // loop in place forever. Comparing words with half the remaining bytes also keeps the
        // later doubling in range.
        if (words < 3 || words > static_cast<std::uint64_t>(bytes_.size() - at) / 2 || function == Eof)
            break;
        // These may reach into the next record when this one is short, which is why each use below
        // first checks the record's length.
        const auto y = static_cast<std::int16_t>(r.u16At(at + 6));
        const auto x = static_cast<std::int16_t>(r.u16At(at + 8));
        if (function == SetWindowOrg && !origin && words >= 5)
            origin = QPointF(x, y);
        else if (function == SetWindowExt && !extent && words >= 5 && x != 0 && y != 0)
            extent = QPointF(x, y);
        else if (function == SetMapMode && words >= 4)
            fixedMode = fixedMode || (r.u16At(at + 6) >= gdi::MmLoMetric && r.u16At(at + 6) <= gdi::MmTwips);
        at += static_cast<qsizetype>(words) * 2;
    }
    if (extent && !fixedMode) {
        // Extents may be negative for an axis that runs the other way: origin (0, 1000) with
        // extent (2000, -1000) normalizes to a box from (0, 0) to (2000, 1000).
        const QPointF o = origin.value_or(QPointF(0, 0));
        const QRectF box = QRectF(o, o + *extent).normalized();
        const double perMm = kPlainUnitsPerInch / 25.4;
        auto frame = makeFrame(Kind::Wmf, box, QSizeF(perMm, perMm), why);
        if (frame)
            frame_ = *frame;
        return frame.has_value();
    }
    // No usable window: measure what the records draw.
    const double perMm = kMeasuredUnitsPerInch / 25.4;
    // The empty device rectangle makes prepare leave the mapping alone during the trial run.
    frame_.device = QRectF();
    frame_.deviceUnitsPerMm = QSizeF(perMm, perMm);
    DeviceContext dc(QTransform(), frame_.deviceUnitsPerMm);
    Budget budget(0);
    // With no painter the canvas only gathers bounds, which measuredBounds returns after the run.
    Canvas measuring(nullptr, dc, budget, QSize(1, 1));
    play(measuring);
    auto frame = makeFrame(Kind::Wmf, measuring.measuredBounds(), frame_.deviceUnitsPerMm, why);
    if (frame)
        frame_ = *frame;
    return frame.has_value();
}

// Window and viewport get the same origin and extent, so logical and device coordinates start out
// equal. For a frame 2000 wide, a record that later sets a window extent of 4000 halves the
// drawing horizontally.
void WmfPlayer::prepare(DeviceContext &dc) const
{
    if (frame_.device.isEmpty())
        return;
    // The anisotropic mode comes first, since it is the one in which both extents can be set
    // freely.
    dc.setMapMode(gdi::MmAnisotropic);
    dc.setWindowOrg(frame_.device.topLeft());
    dc.setViewportOrg(frame_.device.topLeft());
    const QPointF size(frame_.device.width(), frame_.device.height());
    dc.setWindowExt(size);
    dc.setViewportExt(size);
}

// Can run more than once on the same player, first to measure and then to draw, so the table is
// made afresh to give the objects the same slot numbers each time.
void WmfPlayer::play(Canvas &canvas)
{
    canvas_ = &canvas;
    objects_.emplace(objectCount_);
    prepare(canvas.dc());
    playRecords();
    objects_.reset();
    canvas_ = nullptr;
}

void WmfPlayer::playRecords()
{
    const RecordReader all(bytes_);
    qsizetype at = firstRecord_;
    // Reaching the end of the bytes without an Eof record is not an error, and what has been
    // played stays.
    while (at + 6 <= bytes_.size()) {
        const std::uint32_t words = all.u32At(at);
        const std::uint16_t function = all.u16At(at + 4);
        // A damaged length ends playback, because the start of the next record can't be known.
        if (words < 3 || words > static_cast<std::uint64_t>(bytes_.size() - at) / 2)
            return;
        const auto size = static_cast<qsizetype>(words) * 2;
        // Confined to this record's parameters: a record that is too short reads zeros instead of
        // its neighbour's bytes.
        RecordReader r(bytes_.sliced(at + 6, size - 6));
        // The budget is charged before the record is played, so a record it refuses has no effect.
        if (!canvas_->budget().record() || !playRecord(function, r))
            return;
        // The step uses the stated size, however much of the record the handler has read.
        at += size;
    }
}

// Single points are stored y first. They are read into locals because the order in which function
// arguments are evaluated is not fixed in C++.
QPointF WmfPlayer::point(RecordReader &r) const
{
    const double y = r.i16();
    const double x = r.i16();
    return {x, y};
}

// Stored in reverse, from bottom to left. The result is not normalized, so its width or height may
// be negative.
QRectF WmfPlayer::box(RecordReader &r) const
{
    const double bottom = r.i16();
    const double right = r.i16();
    const double top = r.i16();
    const double left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Unlike single points, those in an array are stored x first. A count that is negative, exceeds
// the record or is refused by the budget gives an empty polygon and leaves the reader where it
// was.
QPolygonF WmfPlayer::points(RecordReader &r, qsizetype count) const
{
    QPolygonF out;
    if (count <= 0 || count > r.remaining() / 4 || !canvas_->budget().work(count))
        return out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double x = r.i16();
        const double y = r.i16();
        out.append(QPointF(x, y));
    }
    return out;
}

bool WmfPlayer::playRecord(std::uint16_t function, RecordReader &r)
{
    Canvas &c = *canvas_;
    DeviceContext &dc = c.dc();
    DcState &s = dc.state();
    switch (function) {
    case Eof:
        return false;
    case SaveDc:
        dc.save();
        break;
    case RestoreDc:
        // Signed, because GDI uses negative numbers to count back from the latest save: -1 is the
        // last one.
        dc.restore(r.i16());
        break;
    case SetBkMode:
        s.bkMode = r.u16();
        break;
    case SetMapMode:
        dc.setMapMode(r.u16());
        break;
    case SetRop2:
        s.rop2 = r.u16();
        break;
    case SetPolyFillMode:
        s.polyFillMode = r.u16();
        break;
    case SetTextAlign:
        s.textAlign = r.u16();
        break;
    case SetBkColor:
        s.bkColor = r.u32();
        break;
    case SetTextColor:
        s.textColor = r.u32();
        break;
    case SetWindowOrg:
        dc.setWindowOrg(point(r));
        break;
    case SetWindowExt:
        dc.setWindowExt(point(r));
        break;
    case SetViewportOrg:
        dc.setViewportOrg(point(r));
        break;
    case SetViewportExt:
        dc.setViewportExt(point(r));
        break;
    case OffsetWindowOrg:
        dc.setWindowOrg(s.windowOrg + point(r));
        break;
    case OffsetViewportOrg:
        dc.setViewportOrg(s.viewportOrg + point(r));
        break;
    case ScaleWindowExt:
    case ScaleViewportExt: {
        // Denominators precede numerators, and y precedes x. An extent of 1000 with numerator 1
        // and denominator 2 becomes 500.
        const double yDenom = r.i16();
        const double yNum = r.i16();
        const double xDenom = r.i16();
        const double xNum = r.i16();
        // One zero denominator drops the whole record, even if the other axis could be scaled.
        if (xDenom == 0 || yDenom == 0)
            break;
        if (function == ScaleWindowExt)
            dc.setWindowExt(QPointF(s.windowExt.x() * xNum / xDenom, s.windowExt.y() * yNum / yDenom));
        else
            dc.setViewportExt(QPointF(s.viewportExt.x() * xNum / xDenom, s.viewportExt.y() * yNum / yDenom));
        break;
    }
    case MoveTo:
        c.moveTo(point(r));
        break;
    case LineTo:
        c.lineTo(point(r));
        break;
    case Polyline:
    case Polygon: {
        const QPolygonF p = points(r, r.i16());
        if (function == Polyline)
            c.polyline(p);
        else
            c.polygon(p);
        break;
    }
    case PolyPolygon:
        polyPolygon(r);
        break;
    case Rectangle:
        c.rectangle(box(r));
        break;
    case Ellipse:
        c.ellipse(box(r));
        break;
    case RoundRect: {
        // The corner size comes before the box and must be read in its own statements, height
        // first.
        const double h = r.i16();
        const double w = r.i16();
        c.roundRect(box(r), QSizeF(w, h));
        break;
    }
    case Arc:
    case Pie:
    case Chord: {
        // The end point is stored ahead of the start point, and the box comes last.
        const QPointF end = point(r);
        const QPointF start = point(r);
        const QRectF b = box(r);
        c.arc(b, start, end,
              function == Arc   ? Canvas::ArcKind::Arc
              : function == Pie ? Canvas::ArcKind::Pie
                                : Canvas::ArcKind::Chord);
        break;
    }
    case SetPixel: {
        // The colour is stored before the point; reading it inside the call could swap the two.
        const std::uint32_t color = r.u32();
        c.setPixel(point(r), color);
        break;
    }
    case TextOut:
        text(r, false);
        break;
    case ExtTextOut:
        text(r, true);
        break;
    case IntersectClipRect:
        c.intersectClipRect(box(r));
        break;
    case ExcludeClipRect:
        c.excludeClipRect(box(r));
        break;
    case OffsetClipRgn:
        c.offsetClip(point(r));
        break;
    case SelectObject:
        select(r.u16());
        break;
    case SelectClipRegion:
        // A slot that holds no region selects no area at all, which is how the clip is lifted.
        if (const GdiRegion *rgn = region(r.u16()))
            c.selectClipRegion(rgn->area);
        else
            c.selectClipArea(std::nullopt, Canvas::RgnCopy);
        break;
    case SelectPalette:
        select(r.u16());
        break;
    case DeleteObject:
        objects_->remove(r.u16());
        break;
    case CreatePenIndirect: {
        GdiPen pen;
        pen.style = r.u16();
        pen.width = r.i16();
        // The width is stored as a point, and its y half is read only to reach the colour.
        r.i16();
        pen.color = r.u32();
        objects_->add(pen);
        break;
    }
    case CreateBrushIndirect: {
        GdiBrush brush;
        const std::uint16_t style = r.u16();
        brush.color = r.u32();
        brush.hatch = r.u16();
        // Styles other than 1 and 2 are treated as solid.
        brush.style = style == 1   ? GdiBrush::Style::Null
                      : style == 2 ? GdiBrush::Style::Hatched
                                   : GdiBrush::Style::Solid;
        objects_->add(brush);
        break;
    }
    case CreateFontIndirect:
        createFont(r);
        break;
    case CreatePalette:
        createPalette(r);
        break;
    case SetPalEntries: {
        const std::uint16_t start = r.u16();
        const std::uint16_t count = r.u16();
        for (int i = 0; i < count && r.has(4); ++i) {
            const std::uint32_t e = r.u32();
            // Changes the palette in the drawing state, not the one in the object table. Entries
            // past its end are read but dropped, so the palette never grows here.
            if (start + i < s.palette.entries.size())
                s.palette.entries[start + i] = qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF);
        }
        break;
    }
    case CreateRegion:
        createRegion(r);
        break;
    case DibCreatePatternBrush:
        createPatternBrush(r, true);
        break;
    case CreatePatternBrush:
        createPatternBrush(r, false);
        break;
    case FillRegion:
    case FrameRegion:
    case InvertRegion:
    case PaintRegion:
        regionOp(function, r);
        break;
    case PatBlt:
    case BitBlt:
    case StretchBlt:
    case DibBitBlt:
    case DibStretchBlt:
    case StretchDib:
    case SetDibToDev:
        bitmapOp(function, r);
        break;
    default:
        // Every other create record still takes a slot in the table.
        if ((function & 0xFF) >= 0xF7 && (function & 0xFF) <= 0xFF)
            objects_->add(std::monostate{});
        break;
    }
    return true;
}

void WmfPlayer::polyPolygon(RecordReader &r)
{
    const int count = r.u16();
    // Checked before the sizes are gathered: each takes 2 bytes, so a record with 10 bytes left
    // can list at most 5 polygons.
    if (count > r.remaining() / 2)
        return;
    QVector<qsizetype> sizes;
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        sizes.append(r.u16());
        total += sizes.back();
    }
    // Sizes 3 and 4 need 7 points, or 28 bytes. The sum is checked before any polygon is built, so
    // a record is drawn whole or not at all.
    if (total > r.remaining() / 4 || total > limits::kMaxPointsPerRecord)
        return;
    QVector<QPolygonF> polygons;
    for (const qsizetype n : sizes)
        polygons.append(points(r, n));
    canvas_->polyPolygon(polygons);
}

// The two record kinds order their fields differently: the extended one starts with the reference
// point and may end with advances, while the plain one has the point after the string.
void WmfPlayer::text(RecordReader &r, bool extended)
{
    Canvas::TextRun run;
    QByteArrayView bytes;
    QVector<double> dx;
    if (extended) {
        run.reference = point(r);
        const int count = r.i16();
        run.options = r.u16();
        // The rectangle is present only if one of these options is set; reading it regardless
        // would swallow the first 8 bytes of the string.
        if (run.options & (Canvas::EtoOpaque | Canvas::EtoClipped)) {
            const double left = r.i16();
            const double top = r.i16();
            const double right = r.i16();
            const double bottom = r.i16();
            run.rect = QRectF(QPointF(left, top), QPointF(right, bottom));
        }
        if (count < 0 || !r.ok())
            return;
        // A string cut short by the end of the record is still drawn with the bytes that are
        // there.
        bytes = r.bytes(std::min<qsizetype>(count, r.remaining()));
        // Strings are padded to whole words, so the advances after 5 characters start 6 bytes on.
        if (count % 2)
            r.skip(1);
        // Advances are optional. If the record has none, dx stays empty.
        for (int i = 0; i < count && r.has(2); ++i)
            dx.append(r.i16());
    } else {
        const int count = r.i16();
        if (count < 0)
            return;
        bytes = r.bytes(std::min<qsizetype>(count, r.remaining()));
        r.skip(count % 2);
        run.reference = point(r);
        // The point comes last here, so a record too short to hold it is dropped rather than drawn
        // at zero.
        if (!r.ok())
            return;
    }
    const GdiFont &font = canvas_->dc().state().font;
    // Some files name the Symbol face but give another charset, so either sign is enough to choose
    // the Symbol mapping.
    const bool symbol = font.charset == 2 || font.face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
    bytes = bytes.first(std::min<qsizetype>(bytes.size(), limits::kMaxTextChars));
    run.text = text::decodeAnsi(bytes, symbol ? 2 : font.charset);
    // dx holds one advance per byte, and the canvas needs them per decoded character.
    run.dx = charAdvances(bytes, dx, font.charset);
    canvas_->text(run);
}

void WmfPlayer::createFont(RecordReader &r)
{
    GdiFont font;
    font.height = r.i16();
    font.width = r.i16();
    font.escapement = r.i16();
    font.orientation = r.i16();
    font.weight = r.i16();
    font.italic = r.u8();
    font.underline = r.u8();
    font.strikeOut = r.u8();
    font.charset = r.u8();
    // Steps over three single-byte LOGFONT fields that are not used, to reach pitch and family.
    r.skip(3);
    font.pitchAndFamily = r.u8();
    // The face field is at most 32 bytes and may be shorter; the name ends at the first zero byte,
    // if there is one.
    QByteArrayView face = r.bytes(std::min<qsizetype>(32, r.remaining()));
    face = face.first(std::min(face.size(), face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0')));
    // Charset 2 describes the glyphs, not the name. Decoding the name as Symbol text would turn
    // its letters into Greek, so charset 0 stands in.
    font.face = text::decodeAnsi(face, font.charset == 2 ? 0 : font.charset).trimmed();
    objects_->add(font);
}

void WmfPlayer::createPalette(RecordReader &r)
{
    GdiPalette palette;
    r.u16();
    const int count = std::min<int>(r.u16(), limits::kMaxPaletteEntries);
    for (int i = 0; i < count && r.has(4); ++i) {
        // Entries are stored with red in the lowest byte, so 0x000000FF is pure red; the top byte
        // is ignored.
        const std::uint32_t e = r.u32();
        palette.entries.append(qRgb(e & 0xFF, (e >> 8) & 0xFF, (e >> 16) & 0xFF));
    }
    objects_->add(palette);
}

// Builds the region from scan bands, each with a top, a bottom and a list of left and right edges.
// A count of 4 in a band from 10 to 20 makes two rectangles, both 10 high.
void WmfPlayer::createRegion(RecordReader &r)
{
    r.skip(10);
    const int scans = r.i16();
    r.skip(2 + 8);
    GdiRegion rgn;
    // Winding fill keeps overlapping rectangles solid, where the odd-even rule would punch holes.
    rgn.area.setFillRule(Qt::WindingFill);
    int rects = 0;
    for (int i = 0; i < scans && r.ok() && rects < limits::kMaxRegionRects; ++i) {
        const int count = r.u16();
        const int top = r.i16();
        const int bottom = r.i16();
        if (count > r.remaining() / 2)
            break;
        for (int k = 0; k + 1 < count; k += 2) {
            const int left = r.i16();
            const int right = r.i16();
            // Empty or reversed spans are skipped. The counter keeps rising past the limit within
            // a band, but no more rectangles are added, and the outer loop then stops.
            if (right > left && bottom > top && rects++ < limits::kMaxRegionRects)
                rgn.area.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
        // An unpaired edge is passed over to stay in step with the data.
        if (count % 2)
            r.skip(2);
        // The count is repeated after each band.
        r.u16();
    }
    // If the budget refuses the work, the region is emptied but still stored, so that later slot
    // numbers hold.
    if (!canvas_->budget().work(rects))
        rgn.area = QPainterPath();
    objects_->add(rgn);
}

// The brush starts as solid mid-grey and becomes a pattern only if the bitmap decodes, is small
// enough and fits the table's memory. Either way it takes a slot.
void WmfPlayer::createPatternBrush(RecordReader &r, bool dib)
{
    GdiBrush brush;
    brush.style = GdiBrush::Style::Solid;
    brush.color = 0x808080;
    std::optional<dib::Decoded> decoded;
    const DcState &s = canvas_->dc().state();
    if (dib) {
        const std::uint16_t style = r.u16();
        const std::uint16_t use = r.u16();
        const QByteArrayView rest = r.bytes(r.remaining());
        // The style says which bitmap layout follows, and only the packed form uses the colour-use
        // word.
        decoded = style == 3 ? dib::decodeBitmap16(rest)
                             : dib::decodePacked(rest, use == 1 ? dib::ColorUse::PaletteIndices : dib::ColorUse::Rgb,
                                                 s.palette);
    } else {
        decoded = dib::decodeBitmap16(r.bytes(r.remaining()), 28);
    }
    // Testing the storage here keeps the grey brush as a fallback; without it, the table would
    // replace an oversized pattern with an unusable placeholder.
    if (decoded && decoded->image.width() <= limits::kMaxPatternSide &&
        decoded->image.height() <= limits::kMaxPatternSide &&
        objects_->canStorePixels(static_cast<std::int64_t>(decoded->image.width()) * decoded->image.height())) {
        brush.style = GdiBrush::Style::Pattern;
        brush.pattern = decoded->image;
        brush.monochrome = decoded->monochrome && !dib;
    }
    objects_->add(brush);
}

// WMF has one select record for several kinds of object, so the stored type decides which part of
// the state changes. The state takes its own copy, and deleting the slot later leaves the
// selection intact. An empty slot or a placeholder changes nothing.
void WmfPlayer::select(std::uint32_t index)
{
    const GdiObject *object = objects_->get(index);
    if (!object)
        return;
    DcState &s = canvas_->dc().state();
    if (const auto *pen = std::get_if<GdiPen>(object))
        s.pen = *pen;
    else if (const auto *brush = std::get_if<GdiBrush>(object))
        s.brush = *brush;
    else if (const auto *font = std::get_if<GdiFont>(object))
        s.font = *font;
    else if (const auto *palette = std::get_if<GdiPalette>(object))
        s.palette = *palette;
    else if (const auto *rgn = std::get_if<GdiRegion>(object))
        canvas_->selectClipRegion(rgn->area);
}

const GdiRegion *WmfPlayer::region(std::uint32_t index) const
{
    const GdiObject *object = objects_->get(index);
    return object ? std::get_if<GdiRegion>(object) : nullptr;
}

// The region index comes first in each of the four records. Inverting needs nothing more, painting
// takes the currently selected brush, and the other two name a brush of their own.
void WmfPlayer::regionOp(std::uint16_t function, RecordReader &r)
{
    const GdiRegion *rgn = region(r.u16());
    if (!rgn)
        return;
    if (function == InvertRegion) {
        canvas_->invertArea(rgn->area);
        return;
    }
    if (function == PaintRegion) {
        canvas_->fillArea(rgn->area, canvas_->dc().state().brush);
        return;
    }
    const GdiObject *object = objects_->get(r.u16());
    const GdiBrush *brush = object ? std::get_if<GdiBrush>(object) : nullptr;
    if (!brush)
        return;
    if (function == FillRegion) {
        canvas_->fillArea(rgn->area, *brush);
        return;
    }
    // Only a frame record has these: the thickness of its horizontal and vertical edges, height
    // first.
    const double height = r.i16();
    const double width = r.i16();
    canvas_->frameArea(rgn->area, *brush, QSizeF(width, height));
}

void WmfPlayer::bitmapOp(std::uint16_t function, RecordReader &r)
{
    const std::uint32_t rop = r.u32();
    const GdiPalette &palette = canvas_->dc().state().palette;
    // Records of these kinds without a bitmap are (function >> 8) + 3 words long.
    const bool withoutBitmap = (r.size() + 6) / 2 == (function >> 8) + 3;
    // Reads the target after the source fields. Stretching records store a target size of their
    // own, while the others have a single size that serves both rectangles.
    auto readDest = [&](bool stretch, double srcW, double srcH) {
        const double h = stretch ? r.i16() : srcH;
        const double w = stretch ? r.i16() : srcW;
        const QPointF at = point(r);
        return QRectF(at, QSizeF(w, h));
    };
    if (function == PatBlt) {
        const double h = r.i16();
        const double w = r.i16();
        canvas_->patternBlit(QRectF(point(r), QSizeF(w, h)), rop);
        return;
    }
    if (function == SetDibToDev || function == StretchDib) {
        // The first word was read with the raster operation; undo that.
        RecordReader p(r.all());
        if (function == StretchDib)
            p.u32();
        const std::uint16_t use = p.u16();
        QRectF source;
        QRectF target;
        if (function == SetDibToDev) {
            p.u16();
            p.u16();
            const QPointF src = point(p);
            const double h = p.i16();
            const double w = p.i16();
            source = QRectF(src, QSizeF(w, h));
            target = QRectF(point(p), QSizeF(w, h));
        } else {
            const double sh = p.i16();
            const double sw = p.i16();
            source = QRectF(point(p), QSizeF(sw, sh));
            const double dh = p.i16();
            const double dw = p.i16();
            target = QRectF(point(p), QSizeF(dw, dh));
        }
        // The pixels take up the rest of the record, so the fields before them must all have been
        // read by now.
        const auto decoded = dib::decodePacked(p.bytes(p.remaining()),
                                               use == 1 ? dib::ColorUse::PaletteIndices : dib::ColorUse::Rgb, palette);
        if (!decoded || !p.ok())
            return;
        // A bottom-up bitmap counts source rows from its lower edge. In an image 100 high, a
        // source at 10 with height 30 moves to 100 - 10 - 30 = 60.
        if (!decoded->topDown)
            source.moveTop(decoded->image.height() - source.top() - source.height());
        // SetDibToDev carries no raster operation, so it is given the plain source copy.
        canvas_->blit(target, decoded->image, source, function == SetDibToDev ? 0x00CC0020 : rop);
        return;
    }
    const bool stretch = function == StretchBlt || function == DibStretchBlt;
    double srcH = 0;
    double srcW = 0;
    if (stretch) {
        srcH = r.i16();
        srcW = r.i16();
    }
    const QPointF src = point(r);
    if (withoutBitmap) {
        // Where a bitmap would follow, this form has an unused word between the source point and
        // the sizes.
        r.u16();
        if (!stretch) {
            srcH = r.i16();
            srcW = r.i16();
        }
        // Without a source bitmap the operation can involve only the brush and the target.
        canvas_->patternBlit(readDest(stretch, srcW, srcH), rop);
        return;
    }
    if (!stretch) {
        srcH = r.i16();
        srcW = r.i16();
    }
    const QRectF target = readDest(stretch, srcW, srcH);
    const QByteArrayView bitmap = r.bytes(r.remaining());
    const auto decoded = (function == BitBlt || function == StretchBlt)
                             ? dib::decodeBitmap16(bitmap)
                             : dib::decodePacked(bitmap, dib::ColorUse::Rgb, palette);
    // The flag is checked too, since fields read past the end of a short record are zero and would
    // give a wrong rectangle.
    if (decoded && r.ok())
        canvas_->blit(target, decoded->image, QRectF(src, QSizeF(srcW, srcH)), rop);
}

} // namespace metafile
