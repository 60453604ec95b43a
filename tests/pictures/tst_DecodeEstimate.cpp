// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/DecodeEstimate.h"
#include "pictures/PictureDecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace F = PictureFixtures;

namespace {

constexpr qint64 MB = 1024 * 1024;
const QSize Box(73, 47);

// A real JPEG of 16 x 16 pixels written by Qt, progressive or not, whose
// frame header is changed to claim `size` and, when `sampling` is not 0,
// that sampling for the first component and 0x11 for the others (0x11 is
// full-resolution colour, 0x22 is 4:2:0).
QByteArray jpegClaiming(const QSize &size, bool progressive, quint8 sampling = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(F::Quarters(QSize(16, 16))))
        qFatal("Qt cannot write a JPEG");
    const qsizetype sof = bytes.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
    if (sof < 0)
        qFatal("Qt wrote a JPEG without the frame header asked for");
    bytes[sof + 5] = char((size.height() >> 8) & 0xFF);
    bytes[sof + 6] = char(size.height() & 0xFF);
    bytes[sof + 7] = char((size.width() >> 8) & 0xFF);
    bytes[sof + 8] = char(size.width() & 0xFF);
    if (sampling != 0) {
        const int components = quint8(bytes[sof + 9]);
        for (int i = 0; i < components; ++i)
            bytes[sof + 10 + 3 * i + 1] = char(i == 0 ? sampling : 0x11);
    }
    return bytes;
}

qint64 estimateOf(const QByteArray &bytes, PictureKind kind, const QSize &own, const QSize &box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(7);
    const qint64 bytesNeeded =
        DecodeEstimate::RasterBytes(buffer, kind, own, box.isValid() ? PictureDecoder::FitWithin(own, box) : own);
    if (buffer.pos() != 7)
        qFatal("the estimate moved the device");
    return bytesNeeded;
}

} // namespace

// The working memory of a decode is told from the file's header, and a file
// whose estimate passes the cap is refused before decoding; real photographs
// still fit.
class tst_DecodeEstimate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void estimate_data();
    void estimate();
    void progressiveHoldsCoefficients();
    void realPhotographsFit_data();
    void realPhotographsFit();
    void hostileFiles_data();
    void hostileFiles();
    void largeVectorThumbnail();

private:
    QTemporaryDir m_dir;
};

void tst_DecodeEstimate::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_DecodeEstimate::estimate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("own");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<qint64>("atLeast");
    QTest::addColumn<qint64>("atMost");

    const QSize huge(8192, 8192);
    const qint64 hugeArea = qint64(huge.width()) * huge.height();
    const int jpeg = int(PictureKind::Jpeg);
    // The coefficients of three full-resolution components, 2 bytes each.
    QTest::newRow("progressive 4:4:4, thumbnail")
        << jpegClaiming(huge, true, 0x11) << jpeg << huge << Box << hugeArea * 3 * 2 << hugeArea * 3 * 2 + 16 * MB;
    QTest::newRow("progressive 4:4:4, whole")
        << jpegClaiming(huge, true, 0x11) << jpeg << huge << QSize() << hugeArea * 10 << hugeArea * 10 + 2 * MB;
    // Luma at full resolution and two chroma planes at a quarter.
    QTest::newRow("progressive 4:2:0, thumbnail")
        << jpegClaiming(huge, true, 0x22) << jpeg << huge << Box << hugeArea * 3 << hugeArea * 3 + 16 * MB;
    // One eighth of each side decoded, from a plane a component, then
    // scaled once.
    QTest::newRow("baseline, thumbnail") << jpegClaiming(huge, false) << jpeg << huge << Box << hugeArea / 64 * 7
                                         << hugeArea / 64 * 7 + 2 * MB;
    QTest::newRow("baseline, whole") << jpegClaiming(huge, false) << jpeg << huge << QSize() << hugeArea * 4
                                     << hugeArea * 4 + 2 * MB;
    // The logical screen, 4 bytes a pixel, whatever the frame.
    QTest::newRow("gif screen") << F::GifClaiming(huge) << int(PictureKind::Gif) << QSize(4, 4) << Box << hugeArea * 4
                                << hugeArea * 4 + MB;
    // A thumbnail averaged straight to the box: sums and image of the box,
    // a frame row, the decoder's tables and a plan entry a canvas row.
    QTest::newRow("gif thumbnail") << F::GifClaiming(huge) << int(PictureKind::Gif) << huge << Box
                                   << qint64(Box.width()) * Box.height() * 20 << qint64(MB);
    // 24 bits stored a pixel, 4 decoded.
    QTest::newRow("bmp") << F::BmpHeaderClaiming(QSize(1000, 500)) << int(PictureKind::Bmp) << QSize(1000, 500)
                         << QSize() << qint64(1000 * 500 * 4 + 3000) << qint64(1000 * 500 * 4 + 3000);
    // A thumbnail read straight from the rows: the thumbnail and a few rows.
    const QSize photo(8000, 6000);
    const qint64 thumbnailBytes = qint64(63) * 47 * 4;
    QTest::newRow("bmp thumbnail") << F::BmpHeaderClaiming(photo) << int(PictureKind::Bmp) << photo << Box
                                   << thumbnailBytes << qint64(2 * MB);
    // A damaged run-length stream goes on to Qt's reader: decoded whole.
    F::BmpForm runLength;
    runLength.bits = 8;
    runLength.coding = F::BmpCoding::RunLength;
    QTest::newRow("run-length bmp thumbnail")
        << F::BmpIn(QSize(200, 100), runLength) << int(PictureKind::Bmp) << QSize(200, 100) << Box
        << qint64(200 * 100 * 4) << qint64(200 * 100 * 4 + MB);
}

void tst_DecodeEstimate::estimate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QSize, own);
    QFETCH(QSize, box);
    QFETCH(qint64, atLeast);
    QFETCH(qint64, atMost);
    const qint64 estimate = estimateOf(bytes, PictureKind(kind), own, box);
    QVERIFY2(estimate >= atLeast && estimate <= atMost,
             qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(estimate).arg(atLeast).arg(atMost)));
}

// The same claimed size costs far more progressive than baseline, even for
// a thumbnail, because libjpeg keeps every coefficient of the image.
void tst_DecodeEstimate::progressiveHoldsCoefficients()
{
    const QSize huge(8192, 8192);
    const QString progressive = F::Write(m_dir.path(), "progressive.jpg", jpegClaiming(huge, true));
    const QString baseline = F::Write(m_dir.path(), "baseline.jpg", jpegClaiming(huge, false));
    QVERIFY(QFileInfo(progressive).size() < 1024);
    const qint64 progressiveBytes = PictureDecoder::ThumbnailWorkingBytes(progressive, Box);
    const qint64 baselineBytes = PictureDecoder::ThumbnailWorkingBytes(baseline, Box);
    QVERIFY(baselineBytes > 0);
    QVERIFY(progressiveBytes > 20 * baselineBytes);
    QVERIFY(progressiveBytes <= DecodeEstimate::MaxWorkingBytes);
}

void tst_DecodeEstimate::realPhotographsFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<quint8>("sampling");
    QTest::newRow("50 MP progressive 4:4:4") << QSize(8688, 5792) << quint8(0x11);
    QTest::newRow("50 MP progressive 4:2:0") << QSize(8688, 5792) << quint8(0x22);
    QTest::newRow("61 MP progressive 4:2:0") << QSize(9504, 6336) << quint8(0x22);
    QTest::newRow("12 MP progressive 4:4:4") << QSize(4000, 3000) << quint8(0x11);
}

// Whole and as a thumbnail, within the cap.
void tst_DecodeEstimate::realPhotographsFit()
{
    QFETCH(QSize, size);
    QFETCH(quint8, sampling);
    const QByteArray bytes = jpegClaiming(size, true, sampling);
    QVERIFY(estimateOf(bytes, PictureKind::Jpeg, size, QSize()) <= DecodeEstimate::MaxWorkingBytes);
    QVERIFY(estimateOf(bytes, PictureKind::Jpeg, size, Box) <= DecodeEstimate::MaxWorkingBytes);
}

void tst_DecodeEstimate::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("decoded");

    const QSize huge(8192, 8192);
    // Its whole load needs the coefficients and the full picture: refused.
    QTest::newRow("progressive 8192 x 8192, whole") << jpegClaiming(huge, true, 0x11) << QSize() << false;
    QTest::newRow("progressive 16000 x 16000, thumbnail") << jpegClaiming(QSize(16000, 16000), true) << Box << false;
    QTest::newRow("baseline 16000 x 16000, whole") << jpegClaiming(QSize(16000, 16000), false) << QSize() << false;
    QTest::newRow("progressive 2048 x 2048, whole") << jpegClaiming(QSize(2048, 2048), true) << QSize() << true;
    QTest::newRow("progressive 2048 x 2048, thumbnail") << jpegClaiming(QSize(2048, 2048), true) << Box << true;
    QTest::newRow("baseline 8192 x 8192, thumbnail") << jpegClaiming(huge, false) << Box << true;
    QTest::newRow("gif 8192 x 8192, thumbnail") << F::GifClaiming(huge) << Box << true;
    QTest::newRow("gif 8193 x 8192, thumbnail") << F::GifClaiming(QSize(8193, 8192)) << Box << false;
    QTest::newRow("bmp 8000 x 8000, thumbnail") << F::BmpHeaderClaiming(QSize(8000, 8000)) << Box << true;
    QTest::newRow("bmp 16000 x 16000, thumbnail") << F::BmpHeaderClaiming(QSize(16000, 16000)) << Box << false;
}

// Refused with the "too large" reason, or decoded within the cap; never a
// crash.
void tst_DecodeEstimate::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(bool, decoded);
    const QString path = F::Write(m_dir.path(), QStringLiteral("hostile"), bytes);
    QString why;
    const std::optional<Picture> picture = PictureDecoder::Decode(path, box, &why);
    QCOMPARE(bool(picture), decoded);
    if (!decoded) {
        QVERIFY2(why.startsWith(QLatin1String("the picture is too large")), qPrintable(why));
        return;
    }
    QVERIFY(PictureDecoder::ThumbnailWorkingBytes(path, box.isValid() ? box : picture->pixelSize) <=
            DecodeEstimate::MaxWorkingBytes);
    QCOMPARE(picture->image.size(),
             box.isValid() ? PictureDecoder::FitWithin(picture->pixelSize, box) : picture->pixelSize);
}

// An EMF drawing at A0 (12047 x 15591 pixels) would pass the cap drawn
// whole, but its thumbnail is drawn at the box's size and loads.
void tst_DecodeEstimate::largeVectorThumbnail()
{
    const QSize natural(12047, 15591);
    const QSize himetric(int(std::lround(natural.width() * 2540.0 / 96)),
                         int(std::lround(natural.height() * 2540.0 / 96)));
    const QString path = F::Write(m_dir.path(), QStringLiteral("a0.emf"), F::Emf(himetric));
    QString why;
    const std::optional<Picture> thumbnail = PictureDecoder::Decode(path, Box, &why);
    QVERIFY2(thumbnail, qPrintable(why));
    QCOMPARE(thumbnail->pixelSize, natural);
    QCOMPARE(thumbnail->image.size(), PictureDecoder::FitWithin(natural, Box));
    QVERIFY(PictureDecoder::ThumbnailWorkingBytes(path, Box) < 1024 * 1024);
}

QTEST_MAIN(tst_DecodeEstimate)
#include "tst_DecodeEstimate.moc"
