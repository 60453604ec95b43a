// SPDX-License-Identifier: MIT
#include "EmfBuilder.h"
#include "WmfBuilder.h"
#include "metafile/Metafile.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Tests the metafile reader by building small WMF and EMF streams in memory and checking what
// Probe() and Render() make of them. The _data slots fill tables of byte streams with expected
// results, and the slot of the same name runs once per row. Shapes are checked by sampling single
// pixels, text by counting dark pixels in areas that must or must not hold ink, and sizes through
// Probe() alone. Damaged streams need no exact picture, but both functions must agree on whether
// to refuse them. The colours here are COLORREF values, with red in the lowest byte.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr QRgb kClear = 0;

// A WMF whose frame is 100 x 100 units at 96 per inch: 100 pixels square.
WmfBuilder wmf100()
{
    return WmfBuilder(QRect(0, 0, 100, 100), 96);
}

// An EMF whose frame is 100 x 100 reference pixels.
EmfBuilder emf100()
{
    return EmfBuilder(QRect(0, 0, 2500, 2500));
}

// COLORREF has red in the low byte and QRgb has blue there, so the channels are taken apart and
// put back: 0x0000FF becomes opaque red, 0xFFFF0000.
QRgb rgbOf(std::uint32_t colorRef)
{
    return qRgb(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// For kClear only the alpha counts: the pixel must be fully transparent. Other colours must be
// fully opaque and within 8 of each channel, so opaque black never passes as kClear.
bool near(QRgb actual, QRgb expected)
{
    if (expected == kClear)
        return qAlpha(actual) == 0;
    return qAlpha(actual) == 255 && std::abs(qRed(actual) - qRed(expected)) <= 8 &&
           std::abs(qGreen(actual) - qGreen(expected)) <= 8 && std::abs(qBlue(actual) - qBlue(expected)) <= 8;
}

// A pentagram: its centre is inside twice, so only the winding rule fills it.
QList<QPoint> pentagram()
{
    return {{50, 5}, {77, 90}, {5, 35}, {95, 35}, {23, 90}};
}

// A 2 x 2 24-bit bottom-up DIB: bottom row red, green; top row blue, white.
QByteArray quadDib()
{
    // Three values, the planes and bit depth, and six more values make the 40-byte header. The
    // image size is 16 because each row has two 3-byte pixels and 2 bytes of padding to reach a
    // multiple of 4. Pixels are stored blue, green, red, so 0000ff is red.
    QByteArray dib =
        EmfBuilder::ints({40, 2, 2}) + QByteArray::fromHex("01001800") + EmfBuilder::ints({0, 16, 0, 0, 0, 0});
    dib += QByteArray::fromHex("0000ff"
                               "00ff00"
                               "0000");
    dib += QByteArray::fromHex("ff0000"
                               "ffffff"
                               "0000");
    return dib;
}

// Returns a null image when the stream is refused, after logging the reason, so callers check
// isNull() before they read pixels. With the default size one pixel is one unit of the wmf100()
// frame or one reference pixel of emf100().
QImage render(const QByteArray &bytes, const QSize &size = QSize(100, 100))
{
    QString why;
    const QImage image = metafile::Render(bytes, size, &why);
    if (image.isNull())
        qWarning() << "refused:" << why;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The area must lie inside the image. QRect::bottom() and right() name the last row and column,
// hence <= in the loops.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Untouched pixels are 0, which has a grey value of 0 as well, so without the alpha
            // test the empty background would count as dark.
            if (qAlpha(p) > 128 && qGray(p) < 100)
                ++count;
        }
    }
    return count;
}

// A pixel position in the rendered image and the colour expected there; kClear means that nothing
// was painted.
struct Sample
{
    QPoint at;
    QRgb color;
};

} // namespace

// Lets a test data column hold a list of samples. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Sample>)

class tst_Metafile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data slot by its name, the test slot's name with _data added, so the two
    // must be renamed together.
    void drawsShapes_data();
    void drawsShapes();
    void drawsText_data();
    void drawsText();
    void probesSizes_data();
    void probesSizes();
    void survivesDamage_data();
    void survivesDamage();
    void refusesBadTargets_data();
    void refusesBadTargets();
};

// Each row holds a complete metafile and the pixels to look up in it. Most rows sample one point
// inside the shape and others outside, so a picture that is filled all over fails just as an empty
// one does.
void tst_Metafile::drawsShapes_data()
{
    // The column names are the variable names QFETCH uses in drawsShapes(), and the row values
    // must follow in this order.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Sample>>("samples");

    const QRgb red = rgbOf(kRed);
    const QRgb blue = rgbOf(kBlue);
    const QRgb green = rgbOf(kGreen);
    const QByteArray dib = quadDib();

    // WMF: brush is object 0, null pen object 1.
    auto wmfPainted = [](std::uint32_t color) {
        WmfBuilder b = wmf100();
        // A WMF create record carries no index; the object takes the lowest free slot, so the
        // order of these calls fixes the numbers 0 and 1. Pen style 5 is the null pen, which
        // leaves shapes without an outline. An object a row creates afterwards becomes number 2.
        b.solidBrush(color).select(0).pen(5, 0, 0).select(1);
        return b;
    };
    QTest::newRow("wmf rectangle") << wmfPainted(kRed).rectangle(20, 20, 80, 80).bytes()
                                   << QList<Sample>{{{50, 50}, red}, {{10, 10}, kClear}, {{90, 90}, kClear}};
    // The circle has its centre at (50, 50) and a radius of 40. (50, 85) is 35 away and inside;
    // (14, 14) lies in the bounding box but about 51 away, so a plain rectangle would fail.
    QTest::newRow("wmf ellipse") << wmfPainted(kBlue).ellipse(10, 10, 90, 90).bytes()
                                 << QList<Sample>{{{50, 50}, blue}, {{50, 85}, blue}, {{14, 14}, kClear}};
    // Record 0x0106 sets the fill mode, 1 for alternate and 2 for winding. The centre is enclosed
    // twice and stays empty only in alternate mode, while (50, 15) in the top spike is enclosed
    // once and is filled in both.
    QTest::newRow("wmf polygon alternate") << wmfPainted(kGreen).record(0x0106, {1}).polygon(pentagram()).bytes()
                                           << QList<Sample>{{{50, 50}, kClear}, {{50, 15}, green}, {{2, 98}, kClear}};
    QTest::newRow("wmf polygon winding") << wmfPainted(kGreen).record(0x0106, {2}).polygon(pentagram()).bytes()
                                         << QList<Sample>{{{50, 50}, green}, {{50, 15}, green}, {{2, 98}, kClear}};
    // 1000 window units span the 100 pixels, so x 500 to 1000 lands on pixels 50 to 100 and y 0 to
    // 500 on 0 to 50: the top right quarter.
    QTest::newRow("wmf window extent scales")
        << wmfPainted(kRed).windowOrg(0, 0).windowExt(1000, 1000).rectangle(500, 0, 1000, 500).bytes()
        << QList<Sample>{{{75, 25}, red}, {{25, 25}, kClear}, {{75, 75}, kClear}};
    // The window origin -50 sits at the left and top edge, so logical 0 falls on pixel 50 and the
    // rectangle covers the bottom right quarter.
    QTest::newRow("wmf window origin moves")
        << wmfPainted(kRed).windowOrg(-50, -50).windowExt(100, 100).rectangle(0, 0, 50, 50).bytes()
        << QList<Sample>{{{75, 75}, red}, {{25, 25}, kClear}};
    // The blue brush becomes object 2 and is selected only after the save. Restoring with -1
    // returns to the latest saved state, so the rectangle must be red again.
    QTest::newRow("wmf save and restore") << wmfPainted(kRed)
                                                 .solidBrush(kBlue)
                                                 .record(0x001E, {})
                                                 .select(2)
                                                 .record(0x0127, {-1})
                                                 .rectangle(0, 0, 100, 100)
                                                 .bytes()
                                          << QList<Sample>{{{50, 50}, red}};
    // The clip box is stored bottom, right, top, left, like the rectangle itself, so this cuts a
    // hole from 40 to 60 both ways.
    QTest::newRow("wmf exclude clip")
        << wmfPainted(kRed).record(0x0415, {60, 60, 40, 40}).rectangle(10, 10, 90, 90).bytes()
        << QList<Sample>{{{50, 50}, kClear}, {{20, 20}, red}, {{70, 70}, red}};
    // Only the top left quarter stays open, although the rectangle covers the whole frame.
    QTest::newRow("wmf intersect clip")
        << wmfPainted(kRed).record(0x0416, {50, 50, 0, 0}).rectangle(0, 0, 100, 100).bytes()
        << QList<Sample>{{{25, 25}, red}, {{75, 75}, kClear}};
    {
        // The raster operation 0x00CC0020 copies the source. The words after it are the colour
        // usage, then source height, width, y and x, then destination height, width, y and x,
        // again last to first.
        QByteArray params = EmfBuilder::ints({0x00CC0020}).left(4);
        for (const int w : {0, 2, 2, 0, 0, 60, 60, 20, 20})
            params += QByteArray(1, static_cast<char>(w & 0xFF)) + QByteArray(1, static_cast<char>((w >> 8) & 0xFF));
        // The 2 x 2 bitmap is stretched over 20 to 80, so each source pixel covers 30 x 30 pixels
        // and the samples at 35 and 65 hit the four blocks. Blue at the top left shows that the
        // bottom-up rows were turned the right way.
        QTest::newRow("wmf stretch dib") << wmf100().recordBytes(0x0F43, params + dib).bytes()
                                         << QList<Sample>{{{35, 35}, blue},   {{65, 35}, qRgb(255, 255, 255)},
                                                          {{35, 65}, red},    {{65, 65}, green},
                                                          {{10, 10}, kClear}, {{90, 90}, kClear}};
    }

    // An EMF create record names its own index. It starts at 1 because index 0 stands for the
    // metafile itself. The null pen is a stock object and takes no index.
    auto emfPainted = [](std::uint32_t color) {
        EmfBuilder b = emf100();
        b.solidBrush(1, color).select(1).nullPen();
        return b;
    };
    QTest::newRow("emf rectangle") << emfPainted(kRed).rectangle(20, 20, 80, 80).bytes()
                                   << QList<Sample>{{{50, 50}, red}, {{10, 10}, kClear}, {{90, 90}, kClear}};
    QTest::newRow("emf ellipse") << emfPainted(kBlue).ellipse(10, 10, 90, 90).bytes()
                                 << QList<Sample>{{{50, 50}, blue}, {{14, 14}, kClear}};
    // Record 19 is the EMF fill mode, with the same values and the same expected centre as the WMF
    // rows.
    QTest::newRow("emf polygon alternate") << emfPainted(kGreen).record(19, {1}).polygon(pentagram()).bytes()
                                           << QList<Sample>{{{50, 50}, kClear}, {{50, 15}, green}};
    QTest::newRow("emf polygon winding") << emfPainted(kGreen).record(19, {2}).polygon(pentagram()).bytes()
                                         << QList<Sample>{{{50, 50}, green}, {{50, 15}, green}};
    // Record 17 sets the map mode, 9 the window extent and 11 the viewport extent. Here 1000 units
    // map to 100 pixels on both axes, so 500 to 1000 becomes 50 to 100.
    QTest::newRow("emf anisotropic mapping") << emfPainted(kRed)
                                                    .record(17, {8})
                                                    .record(9, {1000, 1000})
                                                    .record(11, {100, 100})
                                                    .rectangle(500, 0, 1000, 500)
                                                    .bytes()
                                             << QList<Sample>{{{75, 25}, red}, {{25, 25}, kClear}, {{75, 75}, kClear}};
    // Mode 7 uses one scale for both axes, the smaller of 100 / 1000 and 100 / 500, which is 0.1.
    // The rectangle then ends at y 50. With separate scales it would reach y 100 and colour (50,
    // 75).
    QTest::newRow("emf isotropic keeps proportions") << emfPainted(kRed)
                                                            .record(17, {7})
                                                            .record(9, {1000, 500})
                                                            .record(11, {100, 100})
                                                            .rectangle(0, 0, 1000, 500)
                                                            .bytes()
                                                     << QList<Sample>{{{50, 25}, red}, {{50, 75}, kClear}};
    // 4 device pixels per millimetre: 10 mm (100 units of 0.1 mm) are 40
    // pixels, and y grows upwards from the viewport origin.
    QTest::newRow("emf lometric")
        << emfPainted(kRed).record(17, {2}).record(12, {0, 100}).rectangle(0, 100, 100, 0).bytes()
        << QList<Sample>{{{20, 80}, red}, {{20, 50}, kClear}, {{60, 80}, kClear}};
    // Units of 0.01 mm: 1000 of them are 10 mm, or 40 pixels. With the viewport origin at y 100
    // and y growing upwards, the square covers x 0 to 40 and y 60 to 100.
    QTest::newRow("emf himetric")
        << emfPainted(kRed).record(17, {3}).record(12, {0, 100}).rectangle(0, 1000, 1000, 0).bytes()
        << QList<Sample>{{{20, 80}, red}, {{20, 50}, kClear}};
    // The six floats are the matrix m11, m12, m21, m22, then dx and dy. Halving 0 to 100 and
    // adding 50 to x gives x 50 to 100 and y 0 to 50.
    QTest::newRow("emf world transform") << emfPainted(kRed)
                                                .recordBytes(35, EmfBuilder::floats({0.5f, 0, 0, 0.5f, 50, 0}))
                                                .rectangle(0, 0, 100, 100)
                                                .bytes()
                                         << QList<Sample>{{{75, 25}, red}, {{25, 25}, kClear}, {{75, 75}, kClear}};
    // Mode 2 puts the new matrix before the current one: points are halved first and shifted by 50
    // afterwards, giving x 50 to 100. The opposite order would give 25 to 75 and paint (25, 25).
    QTest::newRow("emf modify world transform")
        << emfPainted(kRed)
               .recordBytes(35, EmfBuilder::floats({1, 0, 0, 1, 50, 0}))
               .recordBytes(36, EmfBuilder::floats({0.5f, 0, 0, 0.5f, 0, 0}) + EmfBuilder::ints({2}))
               .rectangle(0, 0, 100, 100)
               .bytes()
        << QList<Sample>{{{75, 25}, red}, {{25, 25}, kClear}};
    // Records 33 and 34 save and restore the state. Blue is selected in between, so a red centre
    // shows that the restore brought the earlier brush back.
    QTest::newRow("emf save and restore") << emfPainted(kRed)
                                                 .solidBrush(2, kBlue)
                                                 .record(33, {})
                                                 .select(2)
                                                 .record(34, {-1})
                                                 .rectangle(0, 0, 100, 100)
                                                 .bytes()
                                          << QList<Sample>{{{50, 50}, red}};
    // The clip to the 10 x 10 corner is set after the save, so it must be gone once the state is
    // restored; otherwise the centre stays empty.
    QTest::newRow("emf restore brings back the clip")
        << emfPainted(kRed).record(33, {}).record(30, {0, 0, 10, 10}).record(34, {-1}).rectangle(0, 0, 100, 100).bytes()
        << QList<Sample>{{{50, 50}, red}};
    // EMF clip boxes run left, top, right, bottom, unlike the reversed WMF order.
    QTest::newRow("emf exclude clip") << emfPainted(kRed).record(29, {40, 40, 60, 60}).rectangle(10, 10, 90, 90).bytes()
                                      << QList<Sample>{{{50, 50}, kClear}, {{20, 20}, red}};
    // 48 is the size of the region data: a 32-byte header and one 16-byte rectangle. Mode 5
    // replaces the current clip. The values after the 16 are the region's bounds and then its only
    // rectangle, the left half.
    QTest::newRow("emf clip region") << emfPainted(kRed)
                                            .record(75, {48, 5, 32, 1, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100})
                                            .rectangle(0, 0, 100, 100)
                                            .bytes()
                                     << QList<Sample>{{{25, 50}, red}, {{75, 50}, kClear}};
    // Records 59 and 60 open and close a path. The rectangle between them is collected and not
    // painted; the paint comes from record 62, which fills the path with the current brush.
    QTest::newRow("emf path fill")
        << emfPainted(kBlue).record(59, {}).rectangle(0, 0, 50, 50).record(60, {}).record(62, {0, 0, 0, 0}).bytes()
        << QList<Sample>{{{25, 25}, blue}, {{75, 75}, kClear}};
    // Record 67 turns the finished path into the clip, with mode 5 replacing the old one. The
    // rectangle fills the frame, but its corner at (3, 3) lies outside the circle and must stay
    // empty.
    QTest::newRow("emf clip path") << emfPainted(kBlue)
                                          .record(59, {})
                                          .ellipse(0, 0, 100, 100)
                                          .record(60, {})
                                          .record(67, {5})
                                          .rectangle(0, 0, 100, 100)
                                          .bytes()
                                   << QList<Sample>{{{50, 50}, blue}, {{3, 3}, kClear}};
    {
        // Usage, then offsets of the header and bits within the record.
        const std::int64_t offBmi = 80;
        // The header starts at 80: 8 bytes of type and size and the 18 values below. The bits
        // follow its 40 bytes, at 120.
        const std::int64_t offBits = offBmi + 40;
        const QByteArray body =
            EmfBuilder::ints({0, 0, 0, 0, 20, 20, 0, 0, 2, 2, offBmi, 40, offBits, 16, 0, 0x00CC0020, 60, 60}) + dib;
        QTest::newRow("emf stretch dibits") << emf100().recordBytes(81, body).bytes()
                                            << QList<Sample>{{{35, 35}, blue},   {{65, 35}, qRgb(255, 255, 255)},
                                                             {{35, 65}, red},    {{65, 65}, green},
                                                             {{10, 10}, kClear}, {{90, 90}, kClear}};
    }
    {
        // RLE8, two colours: bottom row green, top row red.
        const QByteArray rle = EmfBuilder::ints({40, 2, 2}) + QByteArray::fromHex("01000800") +
                               EmfBuilder::ints({1, 8, 0, 0, 2, 0, 0xFF0000, 0x00FF00}) +
                               QByteArray::fromHex("0201000002000001");
        // The two palette entries lengthen the header to 48 bytes, which puts the 8 bytes of
        // compressed bits at 80 + 48 = 128. Palette entries keep blue in the low byte, so 0xFF0000
        // is red here, the reverse of a COLORREF.
        const QByteArray body =
            EmfBuilder::ints({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 48, 128, 8, 0, 0x00CC0020, 100, 100}) + rle;
        QTest::newRow("emf rle8 dib") << emf100().recordBytes(81, body).bytes()
                                      << QList<Sample>{{{50, 25}, red}, {{50, 75}, green}};
    }
    // 0x00020300 packs the palette version 0x300 and the entry count 2. The high byte 01 in the
    // brush colour marks a palette index, so 0x01000001 means entry 1, blue, and not a dark red.
    QTest::newRow("emf palette index colour") << emf100()
                                                     .record(49, {2, 0x00020300, 0x0000FF, 0xFF0000})
                                                     .record(48, {2})
                                                     .record(39, {1, 0, 0x01000001, 0})
                                                     .select(1)
                                                     .nullPen()
                                                     .rectangle(0, 0, 100, 100)
                                                     .bytes()
                                              << QList<Sample>{{{50, 50}, blue}};
    {
        // One 3-byte pixel and 1 byte of padding, which is the image size of 4.
        const QByteArray oneBlue = EmfBuilder::ints({40, 1, 1}) + QByteArray::fromHex("01001800") +
                                   EmfBuilder::ints({0, 4, 0, 0, 0, 0}) + QByteArray::fromHex("ff000000");
        // The pattern brush is created by a record of its own kind but takes a slot like other
        // objects, so it is number 0 and the pen number 1.
        QTest::newRow("wmf dib pattern brush") << wmf100()
                                                      .recordBytes(0x0142, QByteArray::fromHex("05000000") + oneBlue)
                                                      .select(0)
                                                      .pen(5, 0, 0)
                                                      .select(1)
                                                      .rectangle(10, 10, 90, 90)
                                                      .bytes()
                                               << QList<Sample>{{{50, 50}, blue}, {{5, 5}, kClear}};
    }
    // The raster operation 0x00F00021 paints the brush alone. The source fields, offsets and sizes
    // are all 0 because no bitmap is attached, and the blit must still be drawn.
    QTest::newRow("emf patcopy blit") << emfPainted(kGreen)
                                             .record(76, {0, 0, 0, 0, 0, 0, 50, 50, 0x00F00021, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0,  0,  0,          0, 0})
                                             .bytes()
                                      << QList<Sample>{{{25, 25}, green}, {{75, 75}, kClear}};
    // This operation needs neither brush nor source. The pixels must be opaque black, which near()
    // tells apart from the untouched, transparent ones.
    QTest::newRow("emf blackness blit") << emf100()
                                               .record(76, {0, 0, 0, 0, 50, 50, 50, 50, 0x00000042, 0, 0, 0,
                                                            0, 0, 0, 0, 0,  0,  0,  0,  0,          0, 0})
                                               .bytes()
                                        << QList<Sample>{{{75, 75}, qRgb(0, 0, 0)}, {{25, 25}, kClear}};
}

// Checks the size first, because the sample points are only valid in a 100 x 100 image.
void tst_Metafile::drawsShapes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Sample>, samples);
    const QImage image = render(bytes);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(100, 100));
    for (const Sample &s : samples) {
        const QRgb actual = image.pixel(s.at);
        // The message gives the position and both colours as eight hex digits, alpha first, since
        // a row holds several samples.
        QVERIFY2(near(actual, s.color), qPrintable(QStringLiteral("at %1,%2: %3, expected %4")
                                                       .arg(s.at.x())
                                                       .arg(s.at.y())
                                                       .arg(actual, 8, 16, QLatin1Char('0'))
                                                       .arg(s.color, 8, 16, QLatin1Char('0'))));
    }
}

// Glyph shapes depend on the fonts installed, so the rows name an area that must hold ink and
// areas that must hold none, and not single pixels.
void tst_Metafile::drawsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRect>("inked");
    QTest::addColumn<QList<QRect>>("blank");

    // Transparent background mode (1) so that only glyphs are dark. Text
    // 30 units high, top-left aligned at (10, 20), lies below y 20.
    const QRect below(10, 20, 90, 32);
    // Rows 15 to 19 and 52 to 59 belong to no area, which leaves room for fonts that sit slightly
    // higher or lower.
    const QList<QRect> aboveAndUnder = {QRect(0, 0, 100, 15), QRect(0, 60, 100, 40)};
    // The negative height asks for a character height of 30 without the extra line spacing. The
    // font is the first object created, hence select(0).
    QTest::newRow("wmf text out")
        << wmf100().font(-30, "Arial").select(0).record(0x0102, {1}).textOut(10, 20, "HHHH").bytes() << below
        << aboveAndUnder;
    // The parameters are y 20, x 10, the length 4, options 0 and the four letters. With no options
    // set, no rectangle stands between them and the text.
    QTest::newRow("wmf ext text out") << wmf100()
                                             .font(-30, "Times New Roman")
                                             .select(0)
                                             .record(0x0102, {1})
                                             .recordBytes(0x0A32, QByteArray::fromHex("14000a000400000048484848"))
                                             .bytes()
                                      << below << aboveAndUnder;
    // Alignment 2 | 8 makes (90, 50) the right bottom corner of the text. The ink must end there,
    // so the strip from x 93 and the rows from y 55 stay blank.
    QTest::newRow("wmf right and bottom aligned")
        << wmf100()
               .font(-30, "Arial")
               .select(0)
               .record(0x0102, {1})
               .record(0x012E, {2 | 8})
               .textOut(90, 50, "HH")
               .bytes()
        << QRect(30, 20, 60, 30) << QList<QRect>{QRect(0, 0, 100, 15), QRect(0, 55, 100, 45), QRect(93, 0, 7, 100)};
    // No background mode is set, so the default, opaque, applies, and record 0x0201 makes the
    // background black. Two dots alone have little ink; the dark pixels come mainly from the
    // filled box behind them.
    QTest::newRow("wmf opaque background")
        << wmf100().font(-30, "Arial").select(0).record(0x0201, {0, 0}).textOut(10, 20, "..").bytes()
        << QRect(10, 20, 20, 30) << aboveAndUnder;
    QTest::newRow("emf ext text out w") << emf100()
                                               .font(1, -30, QStringLiteral("Arial"))
                                               .select(1)
                                               .record(18, {1})
                                               .textOutW(10, 20, QStringLiteral("HHHH"))
                                               .bytes()
                                        << below << aboveAndUnder;
    // A face name and a text outside Latin-1 need both bytes of each UTF-16 unit. The row asks
    // only for ink in the right place, not for certain glyphs.
    QTest::newRow("emf japanese face") << emf100()
                                              .font(1, -30, QStringLiteral("ＭＳ ゴシック"))
                                              .select(1)
                                              .record(18, {1})
                                              .textOutW(10, 20, QStringLiteral("日本語"))
                                              .bytes()
                                       << below << aboveAndUnder;
    // Turned a quarter counter-clockwise: the line runs upwards from the
    // reference point and the glyphs lie to its right.
    QTest::newRow("emf escapement") << emf100()
                                           .font(1, -30, QStringLiteral("Arial"), 900)
                                           .select(1)
                                           .record(18, {1})
                                           .textOutW(50, 90, QStringLiteral("HHH"))
                                           .bytes()
                                    << QRect(50, 20, 35, 70)
                                    << QList<QRect>{QRect(0, 0, 45, 100), QRect(90, 0, 10, 100)};
}

void tst_Metafile::drawsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRect, inked);
    QFETCH(QList<QRect>, blank);
    const QImage image = render(bytes);
    QVERIFY(!image.isNull());
    // More than 40 dark pixels rules out an empty line or a stray dot without tying the test to
    // one font.
    QVERIFY(darkPixels(image, inked) > 40);
    for (const QRect &area : blank)
        QCOMPARE(darkPixels(image, area), 0);
}

// Expected sizes come in hundredths of a millimetre, 2540 to the inch, and in pixels at 96 to the
// inch.
void tst_Metafile::probesSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("himetric");
    QTest::addColumn<QSize>("pixels");

    const auto wmf = static_cast<int>(metafile::Kind::Wmf);
    const auto emf = static_cast<int>(metafile::Kind::Emf);
    // 1440 units at 1440 per inch are one inch: 2540 hundredths of a millimetre or 96 pixels. The
    // height is half of that. The small rectangle has no say in the size.
    QTest::newRow("placeable wmf") << WmfBuilder(QRect(0, 0, 1440, 720), 1440).rectangle(0, 0, 10, 10).bytes() << wmf
                                   << QSize(2540, 1270) << QSize(96, 48);
    // Only the extent of the box matters, not where it starts: 1000 x 2000 units at 1000 per inch
    // are 1 x 2 inches. The file holds no drawing record at all.
    QTest::newRow("placeable wmf with offset box")
        << WmfBuilder(QRect(-500, 200, 1000, 2000), 1000).bytes() << wmf << QSize(2540, 5080) << QSize(96, 192);
    // Without a placeable header the size comes from the window extent, at 1440 units per inch:
    // 2880 x 1440 is 2 x 1 inches.
    QTest::newRow("plain wmf with window")
        << WmfBuilder().windowOrg(0, 0).windowExt(2880, 1440).rectangle(0, 0, 5, 5).bytes() << wmf << QSize(5080, 2540)
        << QSize(192, 96);
    // With neither box nor window the drawing itself is measured. The rectangle is 106 - 10 = 96
    // wide and 58 - 10 = 48 high, read as pixels. The null pen keeps an outline from adding to it.
    QTest::newRow("plain wmf measured") << WmfBuilder().pen(5, 0, 0).select(0).rectangle(10, 10, 106, 58).bytes() << wmf
                                        << QSize(2540, 1270) << QSize(96, 48);
    QTest::newRow("emf frame") << EmfBuilder(QRect(0, 0, 2540, 1270)).bytes() << emf << QSize(2540, 1270)
                               << QSize(96, 48);
    // The bounds stand in for the empty frame: 100 pixels at 4 per millimetre are 25 mm, or 2500.
    // Back at 96 per inch that is 2500 * 96 / 2540 = 94.5, and the expected 94 drops the fraction.
    QTest::newRow("emf bounds when frame empty")
        << EmfBuilder(QRect(0, 0, 0, 0), QRect(0, 0, 100, 50)).bytes() << emf << QSize(2500, 1250) << QSize(94, 47);
}

void tst_Metafile::probesSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QSize, himetric);
    QFETCH(QSize, pixels);
    QString why;
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &why);
    // Ends the test with the reason when nothing was found, before info is dereferenced below.
    QVERIFY2(info.has_value(), qPrintable(why));
    QCOMPARE(static_cast<int>(info->kind), kind);
    QCOMPARE(info->sizeHimetric, himetric);
    QCOMPARE(info->naturalPixels, pixels);
}

// Starts from two well-formed files and breaks them in one place at a time, then adds streams that
// are well formed but carry extreme values. A row passes when the reader returns at all and its
// answers fit together.
void tst_Metafile::survivesDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 1: must be refused; 0: may be refused or drawn partly.
    QTest::addColumn<bool>("mustRefuse");

    const QByteArray goodWmf =
        wmf100().solidBrush(kRed).select(0).rectangle(0, 0, 50, 50).ellipse(0, 0, 90, 90).bytes();
    const QByteArray goodEmf =
        emf100().solidBrush(1, kRed).select(1).rectangle(0, 0, 50, 50).ellipse(0, 0, 90, 90).bytes();

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("one byte") << QByteArray(1, '\x01') << true;
    QTest::newRow("wmf header only") << goodWmf.left(30) << false;
    // Half of 96 bytes and 3 more is 51, which cuts the file inside its first record, at bytes 40
    // to 53.
    QTest::newRow("wmf truncated") << goodWmf.left(goodWmf.size() / 2 + 3) << false;
    QTest::newRow("emf truncated header") << goodEmf.left(60) << true;
    // Takes off the 20-byte end record and the last 10 bytes of the ellipse, so the final record
    // is shorter than its size field says.
    QTest::newRow("emf truncated records") << goodEmf.left(goodEmf.size() - 30) << false;
    QTest::newRow("wmf zero-sized box") << WmfBuilder(QRect(0, 0, 0, 0), 96).bytes() << true;
    QTest::newRow("emf zero-sized frame") << EmfBuilder(QRect(0, 0, 0, 0), QRect(0, 0, -1, -1)).bytes() << true;
    // The edges, -32000 and 32000, still fit 16 bits, but at one unit per inch the picture would
    // be 64000 inches wide.
    QTest::newRow("wmf huge box") << WmfBuilder(QRect(-32000, -32000, 64000, 64000), 1).bytes() << true;
    // The bounds are given here so that bytes() does not derive them: 2000000000 * 4 would
    // overflow an int.
    QTest::newRow("emf huge frame") << EmfBuilder(QRect(0, 0, 2000000000, 2000000000), QRect(0, 0, 100, 100)).bytes()
                                    << true;
    {
        QByteArray lie = goodWmf;
        // The first record starts after the 22-byte placeable and the 18-byte standard header, and
        // its size field comes first.
        lie.replace(22 + 18, 4, QByteArray::fromHex("ffffffff"));
        QTest::newRow("wmf record size lies") << lie << false;
        QByteArray zero = goodWmf;
        // A reader that moves on by the stated size would stay on this record for ever.
        zero.replace(22 + 18, 4, QByteArray::fromHex("00000000"));
        QTest::newRow("wmf record size zero") << zero << false;
    }
    {
        QByteArray lie = goodEmf;
        // The EMF header is 108 bytes and a record begins with its type, so the size of the first
        // record is 4 bytes further on. The value is 0x7FFFFFF0, far past the end of the file.
        lie.replace(108 + 4, 4, QByteArray::fromHex("f0ffff7f"));
        QTest::newRow("emf record size lies") << lie << false;
        QByteArray odd = goodEmf;
        // 5 is less than the 8 bytes of type and size and not a multiple of 4.
        odd.replace(108 + 4, 4, QByteArray::fromHex("05000000"));
        QTest::newRow("emf record size odd") << odd << false;
        QByteArray header = goodEmf;
        // Here the header's own size is wrong, so there is no place to start reading records and
        // the file must be refused.
        header.replace(4, 4, QByteArray::fromHex("ffffff00"));
        QTest::newRow("emf header size lies") << header << true;
    }
    // Claims 30000 points but holds two.
    QTest::newRow("wmf polygon count lies") << wmf100().record(0x0324, {30000, 1, 2, 3, 4}).bytes() << false;
    // The count times 8 bytes per point does not fit 32 bits, so a length check done in 32 bits
    // would be fooled.
    QTest::newRow("emf polygon count lies") << emf100().record(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2}).bytes() << false;
    // 0x40000000 polygon counts of 4 bytes each are exactly 2 to the power 32, which wraps to 0 in
    // 32-bit arithmetic.
    QTest::newRow("emf polypolygon counts lie")
        << emf100().record(8, {0, 0, 0, 0, 0x40000000, 0x7FFFFFFF, 5, 5}).bytes() << false;
    // The record is 8 + 17 * 4 = 76 bytes long, so the text offset 76 points just past its end,
    // with a huge length and a huge offset for the spacing array.
    QTest::newRow("emf text length lies")
        << emf100().record(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFF0, 76, 0, 0, 0, 0, 0, 0x7FFFFFF0}).bytes()
        << false;
    // A 100000 x 100000 bitmap of 24 bits would need about 30 GB, while only 16 bytes of pixels
    // follow the header.
    QTest::newRow("emf huge dib")
        << emf100()
               .recordBytes(81, EmfBuilder::ints({0,  0,   0,  0, 0,          0,   0,   0,  100000, 100000, 80,
                                                  40, 120, 16, 0, 0x00CC0020, 100, 100, 40, 100000, 100000}) +
                                    QByteArray::fromHex("01001800") + QByteArray(40, '\0'))
               .bytes()
        << false;
    // Breaks off inside the bitmap header: 20 of its 40 bytes are there.
    QTest::newRow("wmf dib offsets out of range")
        << wmf100()
               .recordBytes(0x0F43, QByteArray(22, '\x10') + EmfBuilder::ints({40, 4000, 4000}) + QByteArray(8, '\x08'))
               .bytes()
        << false;
    QTest::newRow("emf deep save nesting") << [&] {
        EmfBuilder b = emf100();
        for (int i = 0; i < 3000; ++i)
            b.record(33, {});
        // Restores more levels than were saved, then a positive level, then the smallest 32-bit
        // integer, which cannot be negated without overflow.
        b.record(34, {-5000}).record(34, {7}).record(34, {0x80000000});
        return b.bytes();
    }() << false;
    QTest::newRow("emf many clip rectangles") << [&] {
        EmfBuilder b = emf100();
        // 20000 clip changes in one file. The positions repeat after 100 steps, so the holes
        // overlap, yet each record still has to be applied.
        for (int i = 0; i < 20000; ++i)
            b.record(29, {(i * 7) % 100, (i * 13) % 100, (i * 7) % 100 + 2, (i * 13) % 100 + 2});
        return b.rectangle(0, 0, 100, 100).bytes();
    }() << false;
    QTest::newRow("emf shapes far larger than the picture") << [&] {
        EmfBuilder b = emf100();
        // A dashed geometric pen 3 units wide. Each outline is about 25 million units long, so
        // cutting it into dashes without first limiting it to the picture would produce millions
        // of pieces, 50 times over.
        b.record(38, {1, 0x00010001, 3, 0, 0xFF}).select(1);
        for (int i = 0; i < 50; ++i)
            b.ellipse(-4000000, -4000000 + i, 4000000, 4000000)
                .record(45, {-4000000, -4000000, 4000000, 4000000, 1, 0, 0, 1});
        return b.bytes();
    }() << false;
    // One unit spans the whole width and 2000 units the whole height, so on the square frame text
    // is stretched 2000 times more across than down.
    QTest::newRow("wmf text under extreme anisotropic mapping") << wmf100()
                                                                       .record(0x0103, {8})
                                                                       .windowExt(1, 2000)
                                                                       .font(-20, "Times New Roman")
                                                                       .select(0)
                                                                       .textOut(0, 0, "I am a string")
                                                                       .bytes()
                                                                << false;
    // The smallest int, written as a subtraction because 2147483648 is not an int literal.
    // Escapement is in tenths of a degree.
    QTest::newRow("emf escapement out of range") << emf100()
                                                        .font(1, -20, QStringLiteral("Arial"), -2147483647 - 1)
                                                        .select(1)
                                                        .textOutW(10, 10, QStringLiteral("AB"))
                                                        .bytes()
                                                 << false;
    // Creates, selects and deletes objects under indices far beyond any table the file could need,
    // so an index must not be used as an array size or position unchecked.
    QTest::newRow("emf object index out of range")
        << emf100().record(39, {0x7FFFFFFF, 0, 0, 0}).record(37, {0x7FFFFFFF}).record(40, {0xFFFFFFFF}).bytes()
        << false;
    // The matrix takes coordinates far outside the range of int, and the arc's start and sweep are
    // the largest finite float.
    QTest::newRow("emf extreme transform") << emf100()
                                                  .recordBytes(35, EmfBuilder::floats({1e30f, 0, 0, 1e30f, 1e30f, 0}))
                                                  .rectangle(0, 0, 100, 100)
                                                  .record(41, {0, 0, 100, 0x7F7FFFFF, 0x7F7FFFFF})
                                                  .bytes()
                                           << false;
    // 0x7FC00000 is the bit pattern of a float NaN. Comparisons with NaN are false, so a range
    // check written the wrong way round lets it through.
    QTest::newRow("emf nan transform")
        << emf100().record(35, {0x7FC00000, 0, 0, 0x7FC00000, 0, 0}).rectangle(0, 0, 9, 9).bytes() << false;
    // The window is a single unit, so a rectangle over the full 16-bit range is 65535 times as
    // wide as the picture.
    QTest::newRow("wmf tiny window") << wmf100().windowExt(1, 1).rectangle(-32768, -32768, 32767, 32767).bytes()
                                     << false;
    // 0x4F000000 is the float 2147483648, a sweep of almost six million turns at the largest
    // positive radius.
    QTest::newRow("emf huge angle arc sweep")
        << emf100().record(41, {50, 50, 0x7FFFFFFF, 0, 0x4F000000}).bytes() << false;
    // The fixed seed gives the same bytes on each run, so a failing row can be repeated.
    QRandomGenerator random(1234);
    for (int i = 0; i < 8; ++i) {
        QByteArray garbage(4096, Qt::Uninitialized);
        for (char &c : garbage)
            c = static_cast<char>(random.bounded(256));
        QTest::addRow("garbage %d", i) << garbage << true;
        // 40 bytes are both WMF headers and 108 below are the EMF header, so the noise is read as
        // records. Pure noise has no header and must be refused.
        QByteArray wmfTail = goodWmf.left(40) + garbage;
        QTest::addRow("wmf garbage records %d", i) << wmfTail << false;
        QByteArray emfTail = goodEmf.left(108) + garbage;
        QTest::addRow("emf garbage records %d", i) << emfTail << false;
    }
}

// Runs both entry points on the same bytes, since a caller may probe a file first and render it
// later.
void tst_Metafile::survivesDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mustRefuse);
    QString probeWhy;
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &probeWhy);
    QString why;
    const QImage image = metafile::Render(bytes, QSize(64, 48), &why);
    if (mustRefuse) {
        QVERIFY(!info);
        QVERIFY(image.isNull());
    }
    // Holds for rows that need not be refused too: a file that can be probed must render, and one
    // that cannot must not.
    QCOMPARE(info.has_value(), !image.isNull());
    if (image.isNull()) {
        // A refusal has to come with a reason from both functions.
        QVERIFY(!why.isEmpty());
        QVERIFY(!probeWhy.isEmpty());
    } else {
        // A partly drawn picture still has the full size asked for.
        QCOMPARE(image.size(), QSize(64, 48));
    }
}

// The last row has sides of only 16000 each but 256 million pixels in all, so checking the sides
// alone is not enough.
void tst_Metafile::refusesBadTargets_data()
{
    QTest::addColumn<QSize>("target");
    QTest::newRow("zero") << QSize(0, 0);
    QTest::newRow("negative") << QSize(-5, 10);
    QTest::newRow("too wide") << QSize(100000, 10);
    QTest::newRow("too many pixels") << QSize(16000, 16000);
}

void tst_Metafile::refusesBadTargets()
{
    QFETCH(QSize, target);
    QString why;
    // The metafile itself is well formed, so only the target size can be the cause of the refusal.
    QVERIFY(metafile::Render(emf100().rectangle(0, 0, 5, 5).bytes(), target, &why).isNull());
    QVERIFY(!why.isEmpty());
}

// Creates the application object before the tests run; Qt's font handling, on which the text rows
// rely, needs a GUI application.
QTEST_MAIN(tst_Metafile)
#include "tst_Metafile.moc"
