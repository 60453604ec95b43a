// SPDX-License-Identifier: MIT
#include "resources/Artwork.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <limits>

using Artwork::Picture;

// Lets a Picture be stored in a QVariant, which the data columns and QFETCH need for it.
Q_DECLARE_METATYPE(Picture)

namespace {

// The size each picture is shown at, in pixels (its control's twips / 15).
QSize ShownSize(Picture which)
{
    switch (which) {
    case Picture::ComHelp:
    case Picture::ComPrint:
    case Picture::ComExit:
    case Picture::ComSet:
        return {25, 28};
    case Picture::ComLeftB:
    case Picture::ComRightB:
        return {31, 21};
    case Picture::ComStop:
        return {22, 17};
    case Picture::ComHome:
    case Picture::ComBack:
    case Picture::ComNext:
    case Picture::ComTop:
        return {22, 20};
    case Picture::CheMyListMode:
    case Picture::MyListComDel:
        return {33, 33};
    case Picture::QuickComDel:
    case Picture::ComDelReg:
    case Picture::DragFile:
    case Picture::DragFolder:
        return {32, 32};
    case Picture::ComFile:
        return {45, 29};
    // The remaining buttons share one size; a picture shown at another size needs a case of its
    // own above.
    default:
        return {28, 28};
    }
}

// Brings every pixmap to one format. QImage's comparison takes images of different formats as
// different, and qAlpha() needs the alpha value beside plain colour values.
QImage Pixels(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels inside the bevel that are not plain face colour: the picture itself.
int PicturePixels(const QImage &image, QRgb face)
{
    int count = 0;
    // Leaves out four device pixels on each side, whatever the pixel ratio. An image of eight
    // pixels or fewer in either direction therefore counts as having no picture.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            count += image.pixel(x, y) != face ? 1 : 0;
        }
    }
    return count;
}

// Any alpha above zero counts, so the half-transparent edge pixels of a smooth outline are
// included.
int OpaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

// True when no pixel has an alpha of zero. An image without pixels passes as well, so callers
// check isNull() first.
bool FullyOpaque(const QImage &image)
{
    return OpaquePixels(image) == image.width() * image.height();
}

const QSet<QRgb> &StandardColours()
{
    // The sixteen standard colours of the old Windows palette, built at the first call and kept
    // for the rest of the run. qRgb() sets the alpha to 255, so a pixel looked up here must be
    // opaque to match.
    static const QSet<QRgb> colours = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
        qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xc0, 0xc0, 0xc0),
        qRgb(0x80, 0x80, 0x80), qRgb(0xff, 0x00, 0x00), qRgb(0x00, 0xff, 0x00), qRgb(0xff, 0xff, 0x00),
        qRgb(0x00, 0x00, 0xff), qRgb(0xff, 0x00, 0xff), qRgb(0x00, 0xff, 0xff), qRgb(0xff, 0xff, 0xff)};
    return colours;
}

} // namespace

// Checks the drawn pictures by properties instead of stored reference images: size, transparency,
// amount drawn and difference from each other. Drawings can be touched up without new references
// as long as these hold. Most tests run once per row of the data function with the same name, and
// each starts from the Artwork functions alone, so they can run in any order.
class tst_Artwork : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void picturesDiffer();
    void names();
    void badSizes_data();
    void badSizes();
    void glyphs_data();
    void glyphs();
    void logo_data();
    void logo();
    void resourceBitmaps_data();
    void resourceBitmaps();
    void resourcePairsDiffer();
    void unknownResources_data();
    void unknownResources();
    void animationFrames();
    void animationOutOfRange_data();
    void animationOutOfRange();
    void programIcon();
    void svgIcon();
};

void tst_Artwork::buttons_data()
{
    QTest::addColumn<Picture>("which");
    QTest::addColumn<qreal>("dpr");
    for (const Picture which : Artwork::AllPictures) {
        for (const qreal dpr : {1.0, 2.0}) {
            // Rows are named after the picture and ratio, with %g printing 2.0 as 2, so a failure
            // tells which of the two scales went wrong.
            QTest::addRow("%s@%g", Artwork::Name(which), dpr) << which << dpr;
        }
    }
}

void tst_Artwork::buttons()
{
    QFETCH(Picture, which);
    QFETCH(qreal, dpr);
    const QSize size = ShownSize(which);
    const QPixmap up = Artwork::Button(which, false, size, dpr);
    const QPixmap down = Artwork::Button(which, true, size, dpr);
    const QPixmap disabled = Artwork::DisabledButton(which, size, dpr);
    for (const QPixmap &face : {up, down, disabled}) {
        QVERIFY(!face.isNull());
        // QPixmap::size() counts device pixels: a 28x28 button at ratio 2 must be 56x56 and carry
        // the ratio, or it would be shown at double size.
        QCOMPARE(face.size(), size * dpr);
        QCOMPARE(face.devicePixelRatio(), dpr);
        QVERIFY(FullyOpaque(Pixels(face)));
    }
    const QImage upPixels = Pixels(up);
    const QImage downPixels = Pixels(down);
    QVERIFY(upPixels != downPixels);
    QVERIFY(Pixels(disabled) != upPixels);
    // Raised: lit top left, black bottom right; pressed: the other way round.
    QCOMPARE(upPixels.pixel(0, 0), qRgb(0xff, 0xff, 0xff));
    QCOMPARE(upPixels.pixel(upPixels.width() - 1, upPixels.height() - 1), qRgb(0, 0, 0));
    // Only required to be dark, not a fixed colour, unlike the lit corner below it, which must be
    // pure white.
    QVERIFY(qGray(downPixels.pixel(0, 0)) < 0x80);
    QCOMPARE(downPixels.pixel(downPixels.width() - 1, downPixels.height() - 1), qRgb(0xff, 0xff, 0xff));
    // Counts what differs from the grey face inside the bevel. More than a tenth of the whole
    // button is wanted, 78 pixels for 28x28, so a button with an empty face fails.
    const int drawn = PicturePixels(upPixels, qRgb(0xc0, 0xc0, 0xc0));
    QVERIFY2(drawn > upPixels.width() * upPixels.height() / 10, qPrintable(QString::number(drawn)));
}

void tst_Artwork::picturesDiffer()
{
    QList<QImage> seen;
    for (const Picture which : Artwork::AllPictures) {
        // All are drawn at the same size, so a difference can come only from the drawing. Each is
        // compared with all before it, which covers every pair.
        const QImage image = Pixels(Artwork::Glyph(which, QSize(32, 32)));
        for (int k = 0; k < seen.size(); ++k) {
            QVERIFY2(image != seen[k], Artwork::Name(which));
        }
        seen.append(image);
    }
}

// The names also label the data rows of other tests, where two alike could not be told apart.
void tst_Artwork::names()
{
    QSet<QString> names;
    for (const Picture which : Artwork::AllPictures) {
        const QString name = QString::fromLatin1(Artwork::Name(which));
        QVERIFY(!name.isEmpty());
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
}

void tst_Artwork::badSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    // Tells the two groups apart: an unusable size gives a null pixmap, while an unusable ratio is
    // replaced by 1 and the picture is still drawn.
    QTest::addColumn<bool>("drawn");
    QTest::newRow("empty") << QSize(0, 0) << 1.0 << false;
    QTest::newRow("negative width") << QSize(-5, 20) << 1.0 << false;
    QTest::newRow("zero height") << QSize(20, 0) << 1.0 << false;
    QTest::newRow("too wide") << QSize(5000, 20) << 1.0 << false;
    // The limit applies to device pixels as well: this would be 8000 pixels on each side.
    QTest::newRow("too large at dpr") << QSize(1000, 1000) << 8.0 << false;
    QTest::newRow("tiny") << QSize(1, 1) << 1.0 << true;
    QTest::newRow("zero dpr") << QSize(28, 28) << 0.0 << true;
    QTest::newRow("negative dpr") << QSize(28, 28) << -2.0 << true;
    QTest::newRow("nan dpr") << QSize(28, 28) << std::numeric_limits<qreal>::quiet_NaN() << true;
    QTest::newRow("fractional dpr") << QSize(28, 28) << 1.25 << true;
}

void tst_Artwork::badSizes()
{
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    QFETCH(bool, drawn);
    const QPixmap pixmaps[] = {Artwork::Button(Picture::ComHelp, false, size, dpr),
                               Artwork::Button(Picture::CheSize, true, size, dpr),
                               Artwork::DisabledButton(Picture::ComSet, size, dpr),
                               Artwork::Glyph(Picture::DragFile, size, dpr), Artwork::Logo(size, dpr)};
    // Written as a test for greater than zero so that NaN, for which every comparison is false,
    // ends up at 1 together with zero and negative ratios.
    const qreal ratio = (dpr > 0) ? dpr : 1.0;
    for (const QPixmap &pixmap : pixmaps) {
        QCOMPARE(pixmap.isNull(), !drawn);
        if (drawn) {
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            // A fractional ratio is rounded for each side: 28 * 1.25 = 35.
            QCOMPARE(pixmap.size(), QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
        }
    }
}

void tst_Artwork::glyphs_data()
{
    QTest::addColumn<Picture>("which");
    for (const Picture which : Artwork::AllPictures) {
        QTest::addRow("%s", Artwork::Name(which)) << which;
    }
}

void tst_Artwork::glyphs()
{
    QFETCH(Picture, which);
    const QPixmap glyph = Artwork::Glyph(which, QSize(48, 40), 2.0);
    QVERIFY(!glyph.isNull());
    // The 48x40 box has 96x80 device pixels. The glyph takes the centred 80 pixel square, which
    // leaves (96 - 80) / 2 = 8 clear columns on each side; the two points below lie in the
    // outermost ones.
    QCOMPARE(glyph.size(), QSize(96, 80));
    const QImage image = Pixels(glyph);
    // Centred square: the sides of the wider box stay clear.
    QCOMPARE(qAlpha(image.pixel(0, 40)), 0);
    QCOMPARE(qAlpha(image.pixel(95, 40)), 0);
    // More than an eighth of the area, 960 pixels, so a blank or nearly blank glyph is caught.
    QVERIFY(OpaquePixels(image) > 96 * 80 / 8);
}

void tst_Artwork::logo_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("designed") << QSize(124, 62) << 1.0;
    QTest::newRow("designed@2") << QSize(124, 62) << 2.0;
    // Twice as wide as high is the designed shape. This row leaves room at the sides and the next
    // one above and below, so a logo stretched to fill its box would be noticed.
    QTest::newRow("wider box") << QSize(300, 62) << 1.0;
    QTest::newRow("taller box") << QSize(124, 200) << 1.5;
}

void tst_Artwork::logo()
{
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    const QPixmap logo = Artwork::Logo(size, dpr);
    QVERIFY(!logo.isNull());
    QCOMPARE(logo.size(), QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
    const QImage image = Pixels(logo);
    const int opaque = OpaquePixels(image);
    QVERIFY(opaque > image.width() * image.height() / 10);
    // At least one pixel must stay fully clear, as the logo has no background of its own.
    QVERIFY(opaque < image.width() * image.height());
    // Kept in proportion and centred: nothing drawn in the margins of a wider or taller box.
    QCOMPARE(qAlpha(image.pixel(0, image.height() / 2)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, 0)), 0);
}

void tst_Artwork::resourceBitmaps_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("side");
    // The two drag pictures must have clear pixels, while the others have to cover their whole
    // square.
    QTest::addColumn<bool>("opaque");
    QTest::newRow("1 sound") << 1 << 48 << true;
    QTest::newRow("101 file remembered") << 101 << 24 << true;
    QTest::newRow("102 no file") << 102 << 24 << true;
    QTest::newRow("103 file drag") << 103 << 24 << false;
    QTest::newRow("104 folder drag") << 104 << 24 << false;
}

void tst_Artwork::resourceBitmaps()
{
    QFETCH(int, number);
    QFETCH(int, side);
    QFETCH(bool, opaque);
    const QImage bitmap = Artwork::ResourceBitmap(number).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!bitmap.isNull());
    QCOMPARE(bitmap.size(), QSize(side, side));
    QCOMPARE(FullyOpaque(bitmap), opaque);
    QVERIFY(OpaquePixels(bitmap) > side * side / 4);
    // Two calls with the same number must give equal images, so nothing in the drawing may vary
    // from call to call.
    QCOMPARE(Artwork::ResourceBitmap(number), Artwork::ResourceBitmap(number));
}

void tst_Artwork::resourcePairsDiffer()
{
    // Different numbers must give different images; a mix-up within a pair would pass the size and
    // opacity checks above, which are the same for both.
    QVERIFY(Artwork::ResourceBitmap(101) != Artwork::ResourceBitmap(102));
    QVERIFY(Artwork::ResourceBitmap(103) != Artwork::ResourceBitmap(104));
    QVERIFY(Artwork::ResourceBitmap(101) != Artwork::ResourceBitmap(103));
}

void tst_Artwork::unknownResources_data()
{
    QTest::addColumn<int>("number");
    // Mostly the direct neighbours of the known numbers: 0 and 2 around 1, 100 and 105 around 101
    // to 104. The last two stand for a negative and a large number.
    for (const int number : {0, 2, 100, 105, -1, 32767}) {
        QTest::addRow("%d", number) << number;
    }
}

void tst_Artwork::unknownResources()
{
    QFETCH(int, number);
    QVERIFY(Artwork::ResourceBitmap(number).isNull());
}

void tst_Artwork::animationFrames()
{
    const QRgb mask = qRgb(0xc0, 0xc0, 0xc0);
    QList<QImage> frames;
    for (int n = 1; n <= 12; ++n) {
        // RGB32 makes every pixel read as opaque, so values can be compared directly with those
        // from qRgb().
        const QImage frame = Artwork::AnimationFrame(n).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!frame.isNull());
        QCOMPARE(frame.size(), QSize(32, 32));
        // Two opposite corners must show the mask colour, the background that is not counted as
        // drawn below.
        QCOMPARE(frame.pixel(0, 0), mask);
        QCOMPARE(frame.pixel(31, 31), mask);
        int drawn = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = frame.pixel(x, y);
                // Every pixel must be exactly one of the sixteen colours, which rules out smoothed
                // edges: a blended shade between the drawing and the mask would fail here.
                QVERIFY2(StandardColours().contains(pixel),
                         qPrintable(QString("picture %1 at %2,%3: %4").arg(n).arg(x).arg(y).arg(pixel, 8, 16)));
                drawn += pixel != mask ? 1 : 0;
            }
        }
        QVERIFY(drawn > 200);
        for (int k = 0; k < frames.size(); ++k) {
            // Frames are numbered from 1 but the list counts from 0, hence k + 1.
            QVERIFY2(frame != frames[k], qPrintable(QString("pictures %1 and %2 are alike").arg(k + 1).arg(n)));
        }
        frames.append(frame);
    }
}

void tst_Artwork::animationOutOfRange_data()
{
    QTest::addColumn<int>("n");
    // 0 and 13 lie just outside the valid frames 1 to 12.
    for (const int n : {0, 13, -1, 100}) {
        QTest::addRow("%d", n) << n;
    }
}

void tst_Artwork::animationOutOfRange()
{
    QFETCH(int, n);
    QVERIFY(Artwork::AnimationFrame(n).isNull());
}

void tst_Artwork::programIcon()
{
    const QIcon icon = Artwork::ProgramIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        // The size has to be offered by the icon itself. Asking for a pixmap alone would not show
        // it, since QIcon can scale a larger one down.
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        const QPixmap pixmap = icon.pixmap(QSize(side, side));
        QCOMPARE(pixmap.size(), QSize(side, side));
        const QImage image = Pixels(pixmap);
        QVERIFY(OpaquePixels(image) > side * side / 2);
        // The drawing fits its square: from 64 pixels up, where the outline keeps its
        // designed width, the border pixels stay clear on all four sides.
        for (int k = 0; side >= 64 && k < side; ++k) {
            QCOMPARE(qAlpha(image.pixel(k, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(0, k)), 0);
            QCOMPARE(qAlpha(image.pixel(side - 1, k)), 0);
            QCOMPARE(qAlpha(image.pixel(k, side - 1)), 0);
        }
    }
    // Sizes below one and far too large ones give a null pixmap, as the other drawing functions
    // do.
    QVERIFY(Artwork::ProgramIconPixmap(0).isNull());
    QVERIFY(Artwork::ProgramIconPixmap(-16).isNull());
    QVERIFY(Artwork::ProgramIconPixmap(100000).isNull());
}

void tst_Artwork::svgIcon()
{
    // The path comes in as a macro from the build, which must define it as a quoted string.
    QFile file(QStringLiteral(KIVO_ICON_SVG));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QStringLiteral("svg"));
    // The drawing uses a square of 256 units, the same as the largest side checked in
    // programIcon().
    QCOMPARE(xml.attributes().value("viewBox"), QStringLiteral("0 0 256 256"));
    int shapes = 0;
    // Goes through the whole file and counts the elements inside the root, groups included. A
    // syntax error also ends the loop, because atEnd() is then true, so hasError() has to be
    // checked afterwards.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++shapes;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(shapes > 5);
}

// QPixmap and QIcon need a GUI application, so the variant without one, which is enough for tests
// on QImage alone, will not do here.
QTEST_MAIN(tst_Artwork)
#include "tst_Artwork.moc"
