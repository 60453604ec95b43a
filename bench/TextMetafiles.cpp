// SPDX-License-Identifier: MIT
#include "TextMetafiles.h"

#include <QList>
#include <QRandomGenerator>
#include <QRect>
#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace TextMetafiles {

namespace {

constexpr int PageWidth = 1000;
constexpr int PageHeight = 700;

constexpr std::uint8_t AnsiCharset = 0;
constexpr std::uint8_t ShiftJisCharset = 128;

// A face as a document names it, with the LOGFONT bits a program writes for it.
struct Face
{
    const char *name;
    std::uint8_t charset;
    // The lowest bit marks a fixed-pitch face, which advancesOf() tests to give all its Latin
    // letters one width.
    std::uint8_t pitchAndFamily;
    // Average advance per em of its Latin letters.
    double latinAdvance;
};

// The order matters: pageFor() picks the title's face from the first two rows and uses row 0 for
// the page number.
const Face Faces[] = {
    {"Arial", AnsiCharset, 0x22, 0.52},         {"Times New Roman", AnsiCharset, 0x12, 0.47},
    {"Courier New", AnsiCharset, 0x31, 0.60},   {"MS Gothic", ShiftJisCharset, 0x31, 0.50},
    {"ＭＳ 明朝", ShiftJisCharset, 0x11, 0.50}, {"ＭＳ Ｐゴシック", ShiftJisCharset, 0x32, 0.48},
};
constexpr int FaceCount = sizeof(Faces) / sizeof(Faces[0]);

const char *const LatinLines[] = {
    "Quarterly report: sales by region",
    "The quick brown fox jumps over the lazy dog.",
    "Revenue grew 12.5% over the previous year.",
    "Figure 3. Distribution of the measured values",
    "Total: 1,284,560 units shipped",
    "Please review the attached schedule before Friday.",
    "Meeting notes, 14 March",
    "Müller & Søn, Café Résumé",
    "Item          Qty     Price",
    "Widget A       12     45.00",
    "Contact: office@example.com",
    "Page layout and typography samples",
};

const char *const JapaneseLines[] = {
    "日本語のテキスト表示",           "見積書　第三四半期の売上報告", "東京都千代田区丸の内一丁目",
    "会議の議事録をご確認ください。", "合計金額：１２３，４５６円",   "明朝体とゴシック体の見本",
    "ひらがな・カタカナ・漢字",       "資料 2024 年度版（改訂）",
};

// One line of text as drawn: its font and where it stands.
struct Line
{
    int face = 0;
    // Negative, as in LOGFONT: the size of the em itself rather than of the whole line cell.
    int height = 0;
    int weight = 400;
    bool italic = false;
    QPoint at;
    QString text;
    std::uint32_t color = 0;
    std::uint32_t align = 0;
    // WMF: ExtTextOut with per-character advances, else TextOut.
    bool advances = true;
};

struct Rule
{
    QPoint from;
    QPoint to;
};

struct Box
{
    QRect area;
    std::uint32_t fill = 0;
};

struct Page
{
    QList<Box> boxes;
    QList<Rule> rules;
    QList<Line> lines;
};

std::uint32_t colorRef(int r, int g, int b)
{
    // Red is the lowest byte, as in a Windows COLORREF: (220, 230, 245) becomes 0xF5E6DC.
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// The page a seed stands for: a title band, body lines in random faces and
// sizes, a table of boxes and rules, a page number at the bottom right.
Page pageFor(int seed)
{
    // Wmf() and Emf() both start from this function, so one seed gives the same page in both
    // formats. The choices come from this generator in order, which means an added or dropped draw
    // changes the ones after it.
    QRandomGenerator random(quint32(seed) * 2654435761u + 1u);
    Page page;
    page.boxes.append({QRect(20, 20, PageWidth - 40, 70), colorRef(220, 230, 245)});
    Line title;
    title.face = random.bounded(2);
    title.height = -40 - random.bounded(10);
    title.weight = 700;
    title.at = QPoint(40, 35);
    title.text = QString::fromUtf8(LatinLines[random.bounded(int(std::size(LatinLines)))]);
    title.color = colorRef(20, 40, 90);
    page.lines.append(title);

    int y = 115;
    while (y < PageHeight - 90) {
        Line line;
        line.face = random.bounded(FaceCount);
        line.height = -(18 + random.bounded(14));
        line.weight = random.bounded(5) == 0 ? 700 : 400;
        // && draws a number only for Latin faces, so Japanese lines use one draw fewer and are
        // never italic.
        line.italic = Faces[line.face].charset == AnsiCharset && random.bounded(6) == 0;
        line.at = QPoint(40 + 20 * random.bounded(4), y);
        // The text is chosen to match the face's charset, since Wmf() encodes it in that charset
        // and characters outside it would be lost.
        line.text = Faces[line.face].charset == ShiftJisCharset
                        ? QString::fromUtf8(JapaneseLines[random.bounded(int(std::size(JapaneseLines)))])
                        : QString::fromUtf8(LatinLines[random.bounded(int(std::size(LatinLines)))]);
        line.color = random.bounded(4) == 0 ? colorRef(160, 20, 20) : colorRef(0, 0, 0);
        line.advances = random.bounded(4) != 0;
        page.lines.append(line);
        if (random.bounded(3) == 0)
            page.rules.append({QPoint(40, y - 6), QPoint(PageWidth - 40, y - 6)});
        // The step is one and a half em plus up to 7 units: a height of -20 gives 30 to 37. It is
        // at least 27, so the loop always ends.
        y += -line.height * 3 / 2 + random.bounded(8);
    }

    const int tableTop = PageHeight - 80;
    for (int column = 0; column < 4; ++column) {
        const QRect cell(40 + column * 230, tableTop, 220, 40);
        page.boxes.append({cell, colorRef(245, 245, 235 - 10 * column)});
    }
    Line number;
    number.face = 0;
    number.height = -16;
    number.at = QPoint(PageWidth - 40, PageHeight - 20);
    number.text = QStringLiteral("- %1 -").arg(seed + 1);
    number.align = 2;
    page.lines.append(number);
    return page;
}

// The advance of each character in logical units, as a program measures
// them when it writes the metafile: full-width characters one em, Latin
// letters by their kind.
QList<int> advancesOf(const QString &text, const Line &line)
{
    const double em = std::abs(line.height);
    const Face &face = Faces[line.face];
    QList<int> out;
    for (const QChar c : text) {
        double k = face.latinAdvance;
        // The order of the tests matters: an ideographic space (U+3000) gets its full em here
        // before isSpace() could make it 0.28, and fixed-pitch faces are settled before the letter
        // shapes are looked at.
        if (c.unicode() >= 0x2E80)
            k = 1.0;
        else if (face.pitchAndFamily & 0x01)
            k = face.latinAdvance;
        else if (QStringLiteral("il.,:;'|!").contains(c) || c.isSpace())
            k = 0.28;
        else if (c == QLatin1Char('M') || c == QLatin1Char('W') || c == QLatin1Char('m') || c == QLatin1Char('w'))
            k = 0.83;
        else if (c.isUpper())
            k = 0.67;
        // Each character is rounded by itself: an Arial 'a' at height -20 is 0.52 * 20 = 10.4, so
        // 10, and in bold 10.92, so 11.
        out.append(int(std::lround(k * em * (line.weight > 400 ? 1.05 : 1.0))));
    }
    return out;
}

class Writer
{
public:
    void u8(int v) { bytes_.append(char(v & 0xFF)); }
    // The low byte goes first, and the masking in u8() keeps the two's complement of negative
    // values: u16(-20) yields EC FF.
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void raw(const QByteArray &data) { bytes_.append(data); }
    void pad(int multiple)
    {
        while (bytes_.size() % multiple)
            u8(0);
    }
    qsizetype size() const { return bytes_.size(); }
    void putU32(qsizetype at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

QByteArray encoded(const QString &text, std::uint8_t charset)
{
    QStringEncoder encoder(charset == ShiftJisCharset ? "Shift_JIS" : "windows-1252");
    return encoder(text);
}

// Placeable WMF: the records go into `body`; sizes are counted in words.
class WmfWriter
{
public:
    void record(std::uint16_t function, const QByteArray &params)
    {
        // The 3 words are the size field (two) and the function number (one), so two values give 3
        // + 2 = 5. params must have an even length, as half a word would be missing from the
        // count.
        const auto words = std::uint32_t(3 + params.size() / 2);
        body_.u32(words);
        body_.u16(function);
        body_.raw(params);
        maxRecord_ = std::max(maxRecord_, words);
    }
    void words(std::uint16_t function, std::initializer_list<int> values)
    {
        Writer w;
        for (const int v : values)
            w.u16(v);
        record(function, w.bytes());
    }
    // To be called once, after the last record: it first appends the closing record, so that the
    // sizes in the header include it, and then puts the two headers in front of the body.
    QByteArray finish(int objects)
    {
        words(0x0000, {});
        Writer out;
        out.u32(0x9AC6CDD7);
        out.u16(0);
        const int box[4] = {0, 0, PageWidth, PageHeight};
        for (const int v : box)
            out.u16(v);
        // 96 logical units per inch: the page's natural size is its size in units.
        out.u16(96);
        out.u32(0);
        // The checksum is the XOR of the ten words written so far (20 bytes), so a field added
        // above would have to be counted here. The casts to an unsigned byte stop a byte of 0x80
        // or more from spreading its sign into the upper half.
        std::uint16_t checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= std::uint16_t(std::uint8_t(out.bytes()[2 * i]) | std::uint8_t(out.bytes()[2 * i + 1]) << 8);
        out.u16(checksum);
        out.u16(1);
        out.u16(9);
        out.u16(0x0300);
        out.u32(std::uint32_t(9 + body_.size() / 2));
        out.u16(objects);
        out.u32(maxRecord_);
        out.u16(0);
        out.raw(body_.bytes());
        return out.bytes();
    }

private:
    Writer body_;
    std::uint32_t maxRecord_ = 0;
};

QByteArray wmfFont(const Line &line)
{
    const Face &face = Faces[line.face];
    Writer w;
    w.u16(line.height);
    w.u16(0);
    w.u16(0);
    w.u16(0);
    w.u16(line.weight);
    w.u8(line.italic);
    w.u8(0);
    w.u8(0);
    w.u8(face.charset);
    w.u8(0);
    w.u8(0);
    w.u8(2);
    w.u8(face.pitchAndFamily);
    // At most 31 bytes are kept, so that the 32-byte field always ends in a zero.
    QByteArray name = encoded(QString::fromUtf8(face.name), face.charset).left(31);
    name.resize(32, '\0');
    w.raw(name);
    return w.bytes();
}

// Fills a field of exactly `units` UTF-16 units, with zeros after the name. A name must be shorter
// than the field to keep a closing zero; the longest face name here has 15 units.
QByteArray emfFaceName(const QString &name, int units)
{
    Writer w;
    for (int i = 0; i < units; ++i)
        w.u16(i < name.size() ? name[i].unicode() : 0);
    return w.bytes();
}

} // namespace

QByteArray Wmf(int seed)
{
    const Page page = pageFor(seed);
    WmfWriter wmf;
    wmf.words(0x0103, {8});
    wmf.words(0x020B, {0, 0});
    // y stands before x, as WMF records keep the parameters of a drawing call in reverse order;
    // the rectangles below likewise run bottom, right, top, left.
    wmf.words(0x020C, {PageHeight, PageWidth});
    wmf.words(0x0102, {1, 0});
    // Object 0: the pen for rules and boxes; 1: the brush of the box being
    // drawn, later the font of the line being drawn.
    wmf.words(0x02FA, {0, 1, 0, 0x8080, 0x0080});
    wmf.words(0x012D, {0});
    for (const Box &box : page.boxes) {
        wmf.words(0x02FC, {0, int(box.fill & 0xFFFF), int(box.fill >> 16), 0});
        wmf.words(0x012D, {1});
        wmf.words(0x041B, {box.area.bottom(), box.area.right(), box.area.top(), box.area.left()});
        // Deleting frees slot 1, and the next object created takes the lowest free slot. That is
        // why index 1 can be selected each time and finish() is told of two objects only.
        wmf.words(0x01F0, {1});
    }
    for (const Rule &rule : page.rules) {
        wmf.words(0x0214, {rule.from.y(), rule.from.x()});
        wmf.words(0x0213, {rule.to.y(), rule.to.x()});
    }
    for (const Line &line : page.lines) {
        wmf.record(0x02FB, wmfFont(line));
        wmf.words(0x012D, {1});
        wmf.words(0x0209, {int(line.color & 0xFFFF), int(line.color >> 16)});
        wmf.words(0x012E, {int(line.align), 0});
        const QByteArray text = encoded(line.text, Faces[line.face].charset);
        Writer w;
        if (line.advances) {
            w.u16(line.at.y());
            w.u16(line.at.x());
            // The count is the text's real length in bytes; the zero that pad() adds after an odd
            // length is not part of it.
            w.u16(int(text.size()));
            w.u16(0);
            w.raw(text);
            w.pad(2);
            // One advance per byte: a double-byte character's whole advance
            // stands on its lead byte.
            const QList<int> advances = advancesOf(line.text, line);
            qsizetype byte = 0;
            // A kanji of two bytes at height -20 gives the advances 20 and 0. Shift_JIS keeps no
            // state between characters, so encoding them singly yields the same lengths as
            // encoding the whole text, and the array ends up with text.size() entries.
            for (qsizetype i = 0; i < line.text.size() && byte < text.size(); ++i) {
                const QByteArray one = encoded(line.text.mid(i, 1), Faces[line.face].charset);
                w.u16(advances[i]);
                for (qsizetype k = 1; k < one.size(); ++k)
                    w.u16(0);
                byte += one.size();
            }
            wmf.record(0x0A32, w.bytes());
        } else {
            w.u16(int(text.size()));
            w.raw(text);
            w.pad(2);
            w.u16(line.at.y());
            w.u16(line.at.x());
            wmf.record(0x0521, w.bytes());
        }
        wmf.words(0x01F0, {1});
    }
    return wmf.finish(2);
}

QByteArray Emf(int seed)
{
    const Page page = pageFor(seed);
    Writer out;
    int records = 0;
    // Unlike in WMF, the size is in bytes and includes the 8 bytes of type and size; the length of
    // params must be a multiple of four. The running count goes into the header at the end.
    auto record = [&](std::uint32_t type, const QByteArray &params) {
        out.u32(type);
        out.u32(std::uint32_t(8 + params.size()));
        out.raw(params);
        ++records;
    };
    auto values = [&](std::uint32_t type, std::initializer_list<std::int32_t> list) {
        Writer w;
        for (const std::int32_t v : list)
            w.u32(std::uint32_t(v));
        record(type, w.bytes());
    };

    // Header: bounds in device pixels, frame in hundredths of a millimetre
    // on a 96-dpi reference device of 1920 x 1080 pixels.
    const int deviceW = 1920;
    const int deviceH = 1080;
    // 1920 pixels at 96 dpi are 20 inches, or 508 mm; 1080 pixels are 285.75 mm, rounded to 286.
    const int mmW = 508;
    const int mmH = 286;
    Writer header;
    for (const int v : {0, 0, PageWidth - 1, PageHeight - 1})
        header.u32(std::uint32_t(v));
    for (const int v : {0, 0, PageWidth * mmW * 100 / deviceW, PageHeight * mmH * 100 / deviceH})
        header.u32(std::uint32_t(v));
    header.u32(0x464D4520);
    header.u32(0x10000);
    // These two zeros, at offsets 48 and 52 of the file, keep the places of the byte size and the
    // record count, which are filled in last.
    header.u32(0);
    header.u32(0);
    // Three handles are in use at a time, plus index 0, which the format reserves.
    header.u16(4);
    header.u16(0);
    header.u32(0);
    header.u32(0);
    header.u32(0);
    for (const int v : {deviceW, deviceH, mmW, mmH})
        header.u32(std::uint32_t(v));
    header.u32(0);
    header.u32(0);
    header.u32(0);
    header.u32(std::uint32_t(mmW * 1000));
    header.u32(std::uint32_t(mmH * 1000));
    record(1, header.bytes());

    values(17, {8});
    values(9, {PageWidth, PageHeight});
    values(11, {PageWidth, PageHeight});
    values(18, {1});
    // Handle 1: the pen for rules and boxes; 2: the brush of the box being
    // drawn; 3: the font of the line being drawn.
    values(38, {1, 0, 1, 0, std::int32_t(0x808080)});
    values(37, {1});
    for (const Box &box : page.boxes) {
        values(39, {2, 0, std::int32_t(box.fill), 0});
        values(37, {2});
        values(43, {box.area.left(), box.area.top(), box.area.right(), box.area.bottom()});
        // An object should not be deleted while it is selected, so a stock object, marked by the
        // high bit, replaces the brush first. Handle 2 is then free for the next box.
        values(37, {std::int32_t(0x80000000u | 0)});
        values(40, {2});
    }
    for (const Rule &rule : page.rules) {
        values(27, {rule.from.x(), rule.from.y()});
        values(54, {rule.to.x(), rule.to.y()});
    }
    for (const Line &line : page.lines) {
        const Face &face = Faces[line.face];
        Writer font;
        font.u32(3);
        font.u32(std::uint32_t(line.height));
        font.u32(0);
        font.u32(0);
        font.u32(0);
        font.u32(std::uint32_t(line.weight));
        font.u8(line.italic);
        font.u8(0);
        font.u8(0);
        font.u8(face.charset);
        font.u8(0);
        font.u8(0);
        font.u8(2);
        font.u8(face.pitchAndFamily);
        const QString name = QString::fromUtf8(face.name);
        font.raw(emfFaceName(name, 32));
        font.raw(emfFaceName(name, 64));
        font.raw(emfFaceName(line.weight > 400 ? QStringLiteral("Bold") : QStringLiteral("Regular"), 32));
        font.raw(
            emfFaceName(face.charset == ShiftJisCharset ? QStringLiteral("Japanese") : QStringLiteral("Western"), 32));
        font.u32(0x08007664);
        font.u32(0);
        record(82, font.bytes());
        values(37, {3});
        values(24, {std::int32_t(line.color)});
        values(22, {std::int32_t(line.align)});

        // The advances are written for every line here; line.advances matters only to Wmf().
        const QList<int> advances = advancesOf(line.text, line);
        int width = 0;
        for (const int a : advances)
            width += a;
        // The bounds need the left edge, while the reference point below stays line.at: a
        // right-aligned text 50 wide at x = 960 spans 910 to 960.
        const int left = line.align == 2 ? line.at.x() - width : line.at.x();
        const auto chars = std::uint32_t(line.text.size());
        // The string starts after the 8-byte record header and the 68 bytes of fixed fields
        // written below, and the advances follow the string padded to four bytes: 31 characters
        // take 62 bytes, so 64. A change to those fields or to the padding has to be matched here.
        const std::uint32_t offString = 8 + 68;
        const std::uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
        Writer text;
        for (const int v : {left, line.at.y(), left + width, line.at.y() + int(std::abs(line.height) * 1.2)})
            text.u32(std::uint32_t(v));
        text.u32(1);
        text.u32(0x3F800000);
        text.u32(0x3F800000);
        text.u32(std::uint32_t(line.at.x()));
        text.u32(std::uint32_t(line.at.y()));
        text.u32(chars);
        text.u32(offString);
        text.u32(0);
        for (int i = 0; i < 4; ++i)
            text.u32(0);
        text.u32(offString + stringBytes);
        for (const QChar c : line.text)
            text.u16(c.unicode());
        text.pad(4);
        for (const int a : advances)
            text.u32(std::uint32_t(a));
        record(84, text.bytes());
        values(37, {std::int32_t(0x80000000u | 13)});
        values(40, {3});
    }
    values(14, {0, 16, 20});
    // Only now, with the closing record in place, are both totals final.
    out.putU32(48, std::uint32_t(out.size()));
    out.putU32(52, std::uint32_t(records));
    return out.bytes();
}

} // namespace TextMetafiles
