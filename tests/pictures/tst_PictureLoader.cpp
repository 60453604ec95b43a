// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "metafile/Metafile.h"
#include "pictures/PictureDecoder.h"
#include "pictures/QtPictureLoader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace F = PictureFixtures;

namespace {

// Takes picture files through the loader from disk to finished image. Fixtures build the bytes,
// each test writes them into the shared temporary directory, and the loader gets the path back,
// either for a whole picture, a thumbnail or a view. Raster fixtures are painted in four coloured
// quarters, so a flipped, shifted or wrongly scaled result shows up in the sampled colours.
// Metafile results are compared with what the metafile player reports for the same bytes. File
// names such as a.bmp recur between tests, so each test has to write its file just before loading
// it.
QSize himetric(const QSize &px)
{
    // An inch is 2540 units of 0.01 mm and counts as 96 pixels here, so 48 pixels give 1270 and 40
    // give 1058.33, rounded to 1058.
    return QSize(int(std::lround(px.width() * 2540.0 / 96.0)), int(std::lround(px.height() * 2540.0 / 96.0)));
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    // Each channel is held to the tolerance by itself, so a large error in one is not averaged
    // away by the other two.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Each quarter of the decoded image shows its colour at the quarter's centre.
void verifyQuarters(const QImage &image, int tolerance)
{
    // For 40 x 30 the points are (10, 7), (30, 7), (10, 22) and (30, 22). They lie well inside the
    // quarters, away from the borders where JPEG compression and scaling mix colours.
    const QSize size = image.size();
    for (const QPoint &at :
         {QPoint(size.width() / 4, size.height() / 4), QPoint(3 * size.width() / 4, size.height() / 4),
          QPoint(size.width() / 4, 3 * size.height() / 4), QPoint(3 * size.width() / 4, 3 * size.height() / 4)}) {
        const QColor expected = F::QuarterColour(size, at);
        const QColor actual = image.pixelColor(at);
        // A failed check returns from this helper but not from the test that called it. The test
        // is marked as failed and still runs on, so calls to this helper belong at the end.
        QVERIFY2(near(actual, expected, tolerance), qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                                                                   .arg(at.x())
                                                                   .arg(at.y())
                                                                   .arg(actual.name(), expected.name())));
    }
}

QByteArray randomBytes(int count)
{
    // The fixed seed gives the same bytes on every run, so a failure on the noise file can be
    // repeated.
    QRandomGenerator random(20240611);
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// Whole pictures and thumbnails of every raster kind, refusals of damaged and
// hostile files, and metafiles handed to the metafile player.
class tst_PictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void load_data();
    void load();
    void refused_data();
    void refused();
    void partial_data();
    void partial();
    void thumbnail_data();
    void thumbnail();
    void fitWithin_data();
    void fitWithin();
    void metafile_data();
    void metafile();
    void largeMetafileForView();

private:
    // The directory and the files in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // One loader serves all rows, so anything a damaged file left behind in it could show up in a
    // later row.
    QtPictureLoader m_loader;
};

void tst_PictureLoader::initTestCase()
{
    // If this fails, Qt Test runs none of the other tests, which could not write their files.
    QVERIFY(m_dir.isValid());
}

void tst_PictureLoader::load_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    // The largest difference allowed per colour channel: 0 for the lossless formats, 24 for JPEG,
    // whose compression alters colours.
    QTest::addColumn<int>("tolerance");

    const QByteArray jpeg = F::Jpeg(QSize(48, 32));
    const QByteArray bmp = F::Bmp(QSize(40, 30));
    QByteArray entryDisagrees = F::Icon(F::IconType::Icon, {QSize(16, 16)});
    // Byte 7 is the height in the first entry, which starts at byte 6. The row using this file
    // expects 16 x 16, the size of the bitmap itself.
    entryDisagrees[7] = 32; // the directory claims 16 x 32

    QTest::newRow("bmp") << "a.bmp" << bmp << "BMP" << QSize(40, 30) << 0;
    QTest::newRow("dib is a bmp file") << "a.dib" << bmp << "BMP" << QSize(40, 30) << 0;
    QTest::newRow("top-down bmp") << "top.bmp" << F::BmpTopDown(QSize(40, 30)) << "BMP" << QSize(40, 30) << 0;
    QTest::newRow("jpg") << "a.jpg" << jpeg << "JPEG" << QSize(48, 32) << 24;
    QTest::newRow("jpeg") << "a.jpeg" << jpeg << "JPEG" << QSize(48, 32) << 24;
    QTest::newRow("jif") << "a.jif" << jpeg << "JPEG" << QSize(48, 32) << 24;
    // Here and in the other misnamed rows the content decides the format and the file extension
    // has no say.
    QTest::newRow("jpeg named .bmp") << "photo.bmp" << jpeg << "JPEG" << QSize(48, 32) << 24;
    QTest::newRow("bmp named .jpg") << "bitmap.jpg" << bmp << "BMP" << QSize(40, 30) << 0;
    QTest::newRow("gif") << "a.gif" << F::Gif(QSize(20, 10)) << "GIF" << QSize(20, 10) << 0;
    QTest::newRow("gif named .ico") << "gif.ico" << F::Gif(QSize(20, 10)) << "GIF" << QSize(20, 10) << 0;
    QTest::newRow("ico 32") << "a.ico" << F::Icon(F::IconType::Icon, {QSize(32, 32)}) << "ICO" << QSize(32, 32) << 0;
    QTest::newRow("ico 16") << "b.ico" << F::Icon(F::IconType::Icon, {QSize(16, 16)}) << "ICO" << QSize(16, 16) << 0;
    // The same choice as in the icon directory: a 32 x 32 image is preferred, and without one the
    // first image is shown.
    QTest::newRow("ico 16 and 32 shows 32")
        << "c.ico" << F::Icon(F::IconType::Icon, {QSize(16, 16), QSize(32, 32)}) << "ICO" << QSize(32, 32) << 0;
    QTest::newRow("ico 48 and 16 shows the first")
        << "d.ico" << F::Icon(F::IconType::Icon, {QSize(48, 48), QSize(16, 16)}) << "ICO" << QSize(48, 48) << 0;
    QTest::newRow("ico entry disagreeing with its bitmap") << "e.ico" << entryDisagrees << "ICO" << QSize(16, 16) << 0;
    QTest::newRow("cur 32") << "a.cur" << F::Icon(F::IconType::Cursor, {QSize(32, 32)}) << "CUR" << QSize(32, 32) << 0;
    QTest::newRow("cur 16") << "b.cur" << F::Icon(F::IconType::Cursor, {QSize(16, 16)}) << "CUR" << QSize(16, 16) << 0;
    QTest::newRow("cursor named .ico") << "cursor.ico" << F::Icon(F::IconType::Cursor, {QSize(32, 32)}) << "CUR"
                                       << QSize(32, 32) << 0;
}

void tst_PictureLoader::load()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QSize, size);
    QFETCH(int, tolerance);

    QString why;
    // The reason is collected so that an unexpected refusal prints it in the test log.
    const std::optional<Picture> picture = m_loader.Load(F::Write(m_dir.path(), name, bytes), &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->format, format);
    QCOMPARE(picture->pixelSize, size);
    // For a whole picture the image and the reported size agree. They part ways for thumbnails,
    // where the image is smaller.
    QCOMPARE(picture->image.size(), size);
    QCOMPARE(picture->sizeHimetric, himetric(size));
    QVERIFY(!picture->isMetafile());
    verifyQuarters(picture->image, tolerance);
}

void tst_PictureLoader::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray bmp = F::Bmp(QSize(40, 30));
    const QByteArray jpeg = F::Jpeg(QSize(48, 32));
    QByteArray noImages = F::Icon(F::IconType::Cursor, {QSize(16, 16)});
    // Byte 4 is the low byte of the image count, so the directory now announces no images although
    // one follows.
    noImages[4] = 0;
    QByteArray iconCut = F::Icon(F::IconType::Icon, {QSize(32, 32)});
    // This keeps the 22 bytes of directory and the 40-byte bitmap header, so the size can be read
    // but the pixels are gone.
    iconCut.truncate(22 + 40);

    QTest::newRow("zero bytes") << "empty.bmp" << QByteArray();
    QTest::newRow("garbage") << "noise.jpg" << randomBytes(4096);
    QTest::newRow("text") << "readme.gif" << QByteArray("not a picture\n");
    QTest::newRow("png is not read") << "a.bmp" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::newRow("bmp signature only") << "bm.bmp" << QByteArray("BM");
    QTest::newRow("bmp header cut") << "cut.bmp" << bmp.left(20);
    QTest::newRow("jpeg header cut") << "cut.jpg" << jpeg.left(100);
    // Thirteen bytes are the signature and the screen descriptor, so the canvas size is known but
    // no image follows.
    QTest::newRow("gif header only") << "cut.gif" << F::Gif(QSize(8, 8)).left(13);
    QTest::newRow("icon bitmap cut") << "cut.ico" << iconCut;
    QTest::newRow("cursor without images") << "none.cur" << noImages;
    // The claiming rows declare huge sizes in small files, which have to be refused without
    // allocating the image they announce. This one would need ten billion pixels.
    QTest::newRow("bmp claiming 100000 x 100000") << "bomb.bmp" << F::BmpHeaderClaiming(QSize(100000, 100000));
    // This is just 400,000 pixels in all, so a limit on the pixel count alone would not catch it.
    QTest::newRow("bmp claiming 40000 x 10") << "wide.bmp" << F::BmpHeaderClaiming(QSize(40000, 10));
    // Both sides are shorter than the 40000 above, but together they make 256 million pixels.
    QTest::newRow("bmp claiming 16000 x 16000") << "many.bmp" << F::BmpHeaderClaiming(QSize(16000, 16000));
    QTest::newRow("jpeg claiming 60000 x 60000") << "bomb.jpg" << F::JpegClaiming(QSize(60000, 60000));
    QTest::newRow("jpeg claiming 20000 x 20000") << "many.jpg" << F::JpegClaiming(QSize(20000, 20000));
    QTest::newRow("gif claiming 65535 x 65535") << "bomb.gif" << F::GifClaiming(QSize(65535, 65535));
    QTest::newRow("gif of width 0") << "zero.gif" << F::GifClaiming(QSize(0, 16));
}

void tst_PictureLoader::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = F::Write(m_dir.path(), name, bytes);

    QString why;
    QVERIFY(!m_loader.Load(path, &why));
    QVERIFY(!why.isEmpty());
    // A separate string, since the reason left by Load would otherwise satisfy the check on the
    // thumbnail's reason.
    QString thumbnailWhy;
    QVERIFY(!m_loader.LoadThumbnail(path, QSize(73, 47), &thumbnailWhy));
    QVERIFY(!thumbnailWhy.isEmpty());
    // Without a place for the reason the refusal is the same.
    QVERIFY(!m_loader.Load(path));
}

void tst_PictureLoader::partial_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    const QByteArray jpeg = F::Jpeg(QSize(64, 64));
    const QByteArray bmp = F::Bmp(QSize(64, 64));
    // FF DA marks the start of the scan. Everything the decoder needs to know the picture's size
    // comes before it.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // A result of -1 means no marker was found, and 0 is impossible in a JPEG, which opens with a
    // different marker. Failing here leaves the table without rows.
    QVERIFY(scan > 0);
    // The decoders show what arrived, as the platform picture loading does.
    QTest::newRow("jpeg cut in the scan") << "half.jpg" << jpeg.left((scan + jpeg.size()) / 2) << QSize(64, 64);
    // The headers are a small part of the file, so half of it still holds them whole along with
    // some of the pixels.
    QTest::newRow("bmp cut in the pixels") << "half.bmp" << bmp.left(bmp.size() / 2) << QSize(64, 64);
}

void tst_PictureLoader::partial()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QString why;
    const std::optional<Picture> picture = m_loader.Load(F::Write(m_dir.path(), name, bytes), &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->pixelSize, size);
    // The image keeps its full size though part of the data is absent. Colours are not compared,
    // since the quarters that did not arrive have no defined look here.
    QCOMPARE(picture->image.size(), size);
}

void tst_PictureLoader::thumbnail_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    // The size of the picture in the file, which a thumbnail still reports. The next column is the
    // size of the reduced image.
    QTest::addColumn<QSize>("own");
    QTest::addColumn<QSize>("fitted");

    const QSize slot(73, 47);
    // The height limits here: 47 / 1200 is smaller than 73 / 1600, and 1600 * 47 / 1200 = 62.67
    // rounds to 63.
    QTest::newRow("jpeg 4:3") << "a.jpg" << F::Jpeg(QSize(1600, 1200)) << slot << QSize(1600, 1200) << QSize(63, 47);
    QTest::newRow("jpeg portrait") << "b.jpg" << F::Jpeg(QSize(1200, 1600)) << slot << QSize(1200, 1600)
                                   << QSize(35, 47);
    // The width limits here: 125 * 73 / 1000 = 9.125 gives 9.
    QTest::newRow("jpeg panorama") << "c.jpg" << F::Jpeg(QSize(1000, 125)) << slot << QSize(1000, 125) << QSize(73, 9);
    QTest::newRow("jpeg odd size") << "d.jpg" << F::Jpeg(QSize(1001, 751)) << slot << QSize(1001, 751) << QSize(63, 47);
    // A picture that already fits keeps its size and is not enlarged.
    QTest::newRow("jpeg smaller than the box")
        << "e.jpg" << F::Jpeg(QSize(40, 30)) << slot << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("jpeg in a large box") << "f.jpg" << F::Jpeg(QSize(1600, 1200)) << QSize(800, 800)
                                         << QSize(1600, 1200) << QSize(800, 600);
    QTest::newRow("bmp") << "a.bmp" << F::Bmp(QSize(640, 480)) << slot << QSize(640, 480) << QSize(63, 47);
    QTest::newRow("top-down bmp") << "b.bmp" << F::BmpTopDown(QSize(640, 480)) << slot << QSize(640, 480)
                                  << QSize(63, 47);
    // The height comes to 100 * 73 / 200 = 36.5, and the half is rounded up to 37.
    QTest::newRow("gif") << "a.gif" << F::Gif(QSize(200, 100)) << slot << QSize(200, 100) << QSize(73, 37);
    QTest::newRow("ico") << "a.ico" << F::Icon(F::IconType::Icon, {QSize(32, 32)}) << QSize(20, 20) << QSize(32, 32)
                         << QSize(20, 20);
    QTest::newRow("cur") << "a.cur" << F::Icon(F::IconType::Cursor, {QSize(32, 32)}) << slot << QSize(32, 32)
                         << QSize(32, 32);
    // Even a box without area yields an image of one pixel, so callers get a usable image and not
    // a null one.
    QTest::newRow("empty box") << "g.jpg" << F::Jpeg(QSize(160, 120)) << QSize(0, 0) << QSize(160, 120) << QSize(1, 1);
}

void tst_PictureLoader::thumbnail()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(QSize, own);
    QFETCH(QSize, fitted);

    QString why;
    const std::optional<Picture> picture = m_loader.LoadThumbnail(F::Write(m_dir.path(), name, bytes), box, &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->image.size(), fitted);
    QCOMPARE(picture->pixelSize, own);
    QCOMPARE(picture->sizeHimetric, himetric(own));
    // In a tiny image the sample points sit at the borders of the quarters or coincide, as in the
    // 1 x 1 result where all four are (0, 0). The tolerance is wider than for whole pictures
    // because scaling blends neighbouring pixels.
    if (fitted.width() >= 8 && fitted.height() >= 8)
        verifyQuarters(picture->image, 40);
}

void tst_PictureLoader::fitWithin_data()
{
    QTest::addColumn<QSize>("own");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("fits already") << QSize(10, 10) << QSize(73, 47) << QSize(10, 10);
    QTest::newRow("exactly the box") << QSize(73, 47) << QSize(73, 47) << QSize(73, 47);
    QTest::newRow("wider") << QSize(4000, 3000) << QSize(73, 47) << QSize(63, 47);
    QTest::newRow("rounds halves up") << QSize(200, 100) << QSize(73, 47) << QSize(73, 37);
    // The exact height would be 73 / 10000, which rounds to 0. Each side is kept at 1 or more, or
    // the image would be empty.
    QTest::newRow("one pixel high") << QSize(10000, 1) << QSize(73, 47) << QSize(73, 1);
    QTest::newRow("one pixel wide") << QSize(1, 10000) << QSize(73, 47) << QSize(1, 47);
    // The height of 40 is within the box, but it shrinks with the width to keep the proportions:
    // 40 * 73 / 100 = 29.2 gives 29.
    QTest::newRow("only too wide") << QSize(100, 40) << QSize(73, 47) << QSize(73, 29);
    QTest::newRow("empty box") << QSize(100, 40) << QSize(0, 0) << QSize(1, 1);
}

void tst_PictureLoader::fitWithin()
{
    QFETCH(QSize, own);
    QFETCH(QSize, box);
    QFETCH(QSize, fitted);
    QCOMPARE(PictureDecoder::FitWithin(own, box), fitted);
}

void tst_PictureLoader::metafile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    const QByteArray wmf = F::PlaceableWmf(QSize(5080, 2540));
    QTest::newRow("placeable wmf") << "a.wmf" << wmf << "WMF";
    // Without the 22-byte placeable header the file no longer states its size there, so the
    // expected sizes come from the player and not from this table.
    QTest::newRow("plain wmf") << "b.wmf" << wmf.mid(22) << "WMF";
    QTest::newRow("emf") << "a.emf" << F::Emf(QSize(5080, 2540)) << "EMF";
    QTest::newRow("wmf named .bmp") << "wmf.bmp" << wmf << "WMF";
    QTest::newRow("emf named .jpg") << "emf.jpg" << F::Emf(QSize(5080, 2540)) << "EMF";
}

// Metafiles go to the metafile player: the loader reports what it reports,
// and keeps the bytes for saving them unchanged.
void tst_PictureLoader::metafile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    const QString path = F::Write(m_dir.path(), name, bytes);

    QString probeWhy;
    // Asking the player directly gives the expected values, so the test does not depend on how the
    // player works out sizes.
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &probeWhy);
    QString why;
    const std::optional<Picture> picture = m_loader.Load(path, &why);
    const std::optional<Picture> thumbnail = m_loader.LoadThumbnail(path, QSize(73, 47));
    // If the player cannot read the file, the loader must refuse it as well and pass on the
    // player's reason word for word. The checks after this block need the player's sizes.
    if (!info) {
        QVERIFY(!picture);
        QVERIFY(!thumbnail);
        QCOMPARE(why, probeWhy);
        return;
    }
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->format, format);
    // The bytes must equal the file's, placeable header included, or saving would change the
    // picture.
    QCOMPARE(picture->metafileBytes, bytes);
    QCOMPARE(picture->pixelSize, info->naturalPixels);
    QCOMPARE(picture->sizeHimetric, info->sizeHimetric);
    QCOMPARE(picture->image.size(), info->naturalPixels);
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->pixelSize, info->naturalPixels);
    // The thumbnail's image is fitted to the box, while the size it reports stays the natural one.
    QCOMPARE(thumbnail->image.size(), PictureDecoder::FitWithin(info->naturalPixels, QSize(73, 47)));
    QCOMPARE(thumbnail->metafileBytes, bytes);
}

// A metafile too large for one image is refused whole, but a view gets its
// bytes and sizes with no image and draws any part of it.
void tst_PictureLoader::largeMetafileForView()
{
    // At 96 pixels per 2540 units, 317500 gives 12000 pixels and 396875 gives 15000, together 180
    // million pixels.
    const QString path = F::Write(m_dir.path(), QStringLiteral("a0.emf"), F::Emf(QSize(317500, 396875)));
    QString why;
    QVERIFY(!m_loader.Load(path, &why));
    // The wording is part of the check: another refusal, such as an unreadable file, must not pass
    // as this one.
    QVERIFY(why.contains(QStringLiteral("too large")));

    const std::optional<Picture> picture = m_loader.LoadForView(path, &why);
    QVERIFY2(picture, qPrintable(why));
    QVERIFY(picture->isPlayedInParts());
    QCOMPARE(picture->pixelSize, QSize(12000, 15000));
    QCOMPARE(picture->format, QStringLiteral("EMF"));
    // The rectangle is in pixels of the whole 12000 x 15000 picture, and the part comes back at
    // the same scale, 64 x 32.
    const QImage part = PictureDecoder::PlayPart(*picture, QRect(6000, 7000, 64, 32));
    QCOMPARE(part.size(), QSize(64, 32));
    // The rectangle filling the frame covers every part.
    QCOMPARE(part.pixelColor(32, 16).alpha(), 255);
    // An empty rectangle gives a null image, so a view with nothing to draw needs no check of its
    // own beforehand.
    QVERIFY(PictureDecoder::PlayPart(*picture, QRect()).isNull());

    // A small metafile comes whole to a view too.
    const QString small = F::Write(m_dir.path(), QStringLiteral("small.emf"), F::Emf(QSize(5080, 2540)));
    // This one is 192 x 96 pixels, small enough to be held as a single image.
    const std::optional<Picture> whole = m_loader.LoadForView(small);
    QVERIFY(whole);
    QVERIFY(!whole->isPlayedInParts());
    QCOMPARE(whole->image.size(), whole->pixelSize);
}

// Pictures are checked as QImage, which unlike QPixmap works without a GUI application, so the
// tests run on machines without a display.
QTEST_GUILESS_MAIN(tst_PictureLoader)
#include "tst_PictureLoader.moc"
