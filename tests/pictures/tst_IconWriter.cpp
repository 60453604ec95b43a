// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "pictures/IconWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {
// Reads two bytes, low byte first, at byte offset `at`. Nothing checks the range, so `at + 2` must
// not pass the end of `b`; the size check at the start of layout() comes first for that reason.
int u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
// Widened to 64 bits, so the full unsigned range fits and compares with plain int literals without
// mixing signs.
qint64 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A 32 × 32 picture: each row one colour, from the list in turn.
QImage striped(const QList<QRgb> &colours)
{
    QImage image(32, 32, QImage::Format_RGB32);
    // Row y takes entry y modulo the list's length, so the list must not be empty. With two
    // colours row 30 takes the first and row 31 the second.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, colours[y % colours.size()]);
    return image;
}
} // namespace

// Our 16-colour writer of 32 × 32 icons.
class tst_IconWriter : public QObject
{
    Q_OBJECT

private slots:
    void nearestColour_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("index");
        QTest::newRow("black") << qRgb(0, 0, 0) << 0;
        QTest::newRow("light grey exactly") << qRgb(0xC0, 0xC0, 0xC0) << 7;
        QTest::newRow("near red") << qRgb(250, 10, 10) << 9;
        QTest::newRow("near navy") << qRgb(10, 10, 120) << 4;
        // Yellow is 55 away in green, red is 200 away.
        QTest::newRow("orange goes to yellow") << qRgb(255, 200, 0) << 11;
        QTest::newRow("mid grey") << qRgb(0x78, 0x80, 0x88) << 8;
        // 0x40 lies 64 from both 0 and 0x80, so entries 0 and 1 tie and the lower index must win.
        QTest::newRow("halfway black and dark red: the first") << qRgb(0x40, 0, 0) << 0;
        QTest::newRow("near white") << qRgb(240, 250, 245) << 15;
    }
    void nearestColour()
    {
        QFETCH(QRgb, colour);
        QFETCH(int, index);
        QCOMPARE(IconWriter::NearestIndex(colour), index);
    }

    void layout()
    {
        const QByteArray icon = IconWriter::Encode(striped({qRgb(255, 0, 0), qRgb(0, 0, 255)}), qRgb(0xC0, 0xC0, 0xC0));
        // 6 bytes of file header, 16 of directory entry, 40 of bitmap header, 64 of colour table,
        // 512 of colour bits and 128 of mask make 766.
        QCOMPARE(icon.size(), 766);
        QCOMPARE(u16(icon, 0), 0);
        QCOMPARE(u16(icon, 2), 1);
        QCOMPARE(u16(icon, 4), 1);
        QCOMPARE(quint8(icon[6]), 32);
        QCOMPARE(quint8(icon[7]), 32);
        QCOMPARE(quint8(icon[8]), 16);
        QCOMPARE(quint8(icon[9]), 0);
        // The image's length is all but the first 22 bytes: 766 - 22 = 744. Its offset, checked
        // next, is those 22.
        QCOMPARE(u32(icon, 14), 744);
        QCOMPARE(u32(icon, 18), 22);
        // The bitmap header: 40 bytes, 32 wide, 64 high, one plane, 4 bits.
        QCOMPARE(u32(icon, 22), 40);
        QCOMPARE(u32(icon, 26), 32);
        // An icon's bitmap height counts the colour rows and the mask rows together, hence twice
        // 32.
        QCOMPARE(u32(icon, 30), 64);
        QCOMPARE(u16(icon, 34), 1);
        QCOMPARE(u16(icon, 36), 4);
        QCOMPARE(u32(icon, 38), 0);
        // Light grey is entry 7 of the colour table, as blue, green, red, 0.
        QCOMPARE(icon.mid(62 + 7 * 4, 4), QByteArray("\xC0\xC0\xC0\x00", 4));
        // Bottom row first: row 31 is blue (12), row 30 red (9), two pixels a byte.
        QCOMPARE(quint8(icon[126]), 0xCC);
        // A row of 32 pixels at 4 bits takes 16 bytes, so this is the second stored row.
        QCOMPARE(quint8(icon[126 + 16]), 0x99);
        // The mask starts at 126 + 32 * 16 = 638, with 4 bytes a row. Neither red nor blue is the
        // mask colour, so no bit is set.
        QCOMPARE(icon.mid(638), QByteArray(128, '\0'));
    }

    void maskMarksTheMaskColour()
    {
        QImage image = striped({qRgb(0, 0, 0)});
        // The top row's first pixel: the last mask row's first bit.
        image.setPixel(0, 0, qRgb(0xC0, 0xC0, 0xC0));
        const QByteArray icon = IconWriter::Encode(image, qRgb(0xC0, 0xC0, 0xC0));
        // Rows are stored bottom up, so the top row is the 32nd of the mask, and the leftmost
        // pixel is the highest bit of its byte.
        QCOMPARE(quint8(icon[638 + 31 * 4]), 0x80);
        QCOMPARE(icon.mid(638, 31 * 4), QByteArray(31 * 4, '\0'));
        // Its colour bits keep light grey.
        QCOMPARE(quint8(icon[126 + 31 * 16]) >> 4, 7);
    }

    void readsBackInQtsReader()
    {
        const QImage image = striped({qRgb(250, 10, 10), qRgb(10, 250, 10), qRgb(128, 128, 128)});
        QByteArray icon = IconWriter::Encode(image, qRgb(0xC0, 0xC0, 0xC0));
        QBuffer buffer(&icon);
        QImageReader reader(&buffer, "ico");
        // Image comparison takes the format into account, so the result is brought to RGB32 before
        // it is compared as a whole.
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read.size(), QSize(32, 32));
        QCOMPARE(read.pixel(5, 0), qRgb(255, 0, 0));
        QCOMPARE(read.pixel(5, 1), qRgb(0, 255, 0));
        QCOMPARE(read.pixel(5, 2), qRgb(128, 128, 128));
        QCOMPARE(read, IconWriter::InPaletteColours(image));
    }

    void otherSizesRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("16") << QSize(16, 16);
        QTest::newRow("48") << QSize(48, 48);
        // The width is right here, so the height has to be checked by itself.
        QTest::newRow("32 by 31") << QSize(32, 31);
    }
    void otherSizesRefused()
    {
        QFETCH(QSize, size);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY_THROWS_EXCEPTION(KivoError, IconWriter::Encode(image, qRgb(0xC0, 0xC0, 0xC0)));
    }
};

QTEST_GUILESS_MAIN(tst_IconWriter)
#include "tst_IconWriter.moc"
