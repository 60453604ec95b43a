// SPDX-License-Identifier: MIT
#include "metafile/Dib.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>
#include <QtEndian>

namespace {

constexpr quint32 BiJpeg = 4;
constexpr quint32 BiPng = 5;

// A BITMAPINFOHEADER of a 6 x 4 bitmap whose bits are a whole image file
// compressed as `compression`.
QByteArray headerOf(quint32 compression, qsizetype bitsSize)
{
    QByteArray header(40, '\0');
    char *at = header.data();
    qToLittleEndian<quint32>(40, at);
    qToLittleEndian<qint32>(6, at + 4);
    qToLittleEndian<qint32>(4, at + 8);
    qToLittleEndian<quint16>(1, at + 12);
    qToLittleEndian<quint16>(0, at + 14);
    qToLittleEndian<quint32>(compression, at + 16);
    qToLittleEndian<quint32>(quint32(bitsSize), at + 20);
    return header;
}

QByteArray written(const char *format)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("Qt cannot write %s", format);
    return bytes;
}

// The header of a little-endian TIFF with one empty directory.
QByteArray tiffHead()
{
    return QByteArray("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
}

} // namespace

// A bitmap a metafile embeds as PNG or JPEG is decoded by that format's
// reader only: other image files under those headers are not decoded.
class tst_EmbeddedBitmap : public QObject
{
    Q_OBJECT

private slots:
    void decodedByItsFormatOnly_data();
    void decodedByItsFormatOnly();
};

void tst_EmbeddedBitmap::decodedByItsFormatOnly_data()
{
    QTest::addColumn<quint32>("compression");
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("png as png") << BiPng << written("png") << true;
    QTest::newRow("jpeg as jpeg") << BiJpeg << written("jpeg") << true;
    QTest::newRow("jpeg as png") << BiPng << written("jpeg") << false;
    QTest::newRow("png as jpeg") << BiJpeg << written("png") << false;
    QTest::newRow("bmp as png") << BiPng << written("bmp") << false;
    QTest::newRow("xpm as png") << BiPng << written("xpm") << false;
    QTest::newRow("ppm as jpeg") << BiJpeg << written("ppm") << false;
    QTest::newRow("ico as png") << BiPng << written("ico") << false;
    QTest::newRow("tiff as png") << BiPng << tiffHead() << false;
}

void tst_EmbeddedBitmap::decodedByItsFormatOnly()
{
    QFETCH(quint32, compression);
    QFETCH(QByteArray, bits);
    QFETCH(bool, decoded);
    QString why;
    const std::optional<metafile::dib::Decoded> result = metafile::dib::decode(
        headerOf(compression, bits.size()), bits, metafile::dib::ColorUse::Rgb, metafile::GdiPalette(), false, &why);
    QCOMPARE(bool(result), decoded);
    if (decoded) {
        QCOMPARE(result->image.size(), QSize(6, 4));
        QCOMPARE(QColor(result->image.pixel(2, 2)).red() > 150, true);
    } else {
        QVERIFY(!why.isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_EmbeddedBitmap)
#include "tst_EmbeddedBitmap.moc"
