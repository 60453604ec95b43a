// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/BmpThumbnail.h"
#include "pictures/PictureDecoder.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace F = PictureFixtures;

namespace {

// Our box average and Qt's smooth scaling are both area averages; Qt's
// works in fixed point and rounds between its passes, which costs it up to
// 2 levels on opaque pictures, and a few more where it multiplies colours
// by a low alpha and divides them again. A wrong row order, palette entry,
// bit field shift or stride moves these pictures' pixels by 30 levels or
// more, so 8 is loose enough for rounding and tight enough for every fault.
constexpr int Tolerance = 8;

QString corpusDir()
{
    return qEnvironmentVariable("KIVO_CORPUS", QStringLiteral(KIVO_CORPUS_DIR));
}

// Qt's reader leaves pixels no run-length command writes as they were in
// the image it reads into; read into a cleared image, they are index 0,
// as in a fresh allocation, and the result does not depend on the heap.
QImage qtDecoded(const QString &path)
{
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QSize stated = reader.size();
    QImage image(QSize(stated.width(), std::abs(stated.height())), reader.imageFormat());
    if (!image.isNull())
        image.fill(0);
    if (!reader.read(&image))
        return {};
    return image;
}

// Qt's whole decode scaled smoothly to `target`, as 32 bits with alpha
// where Qt's reader gives alpha. A paletted image is made 32 bits first,
// so that Qt scales it by area too.
QImage qtThumbnail(const QImage &decoded, const QSize &target)
{
    const QImage::Format format =
        decoded.hasAlphaChannel() && decoded.depth() == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return decoded.convertToFormat(format).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The largest difference of one channel, colours compared premultiplied so
// that the colour of a transparent pixel does not count.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                                std::abs(qBlue(l[x]) - qBlue(r[x])), std::abs(qAlpha(l[x]) - qAlpha(r[x]))});
        }
    }
    return largest;
}

BmpThumbnail::Result thumbnailOf(const QString &path, const QSize &box)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return BmpThumbnail::DecodeFile(
        file, [&box](const BmpThumbnail::Layout &layout) { return PictureDecoder::FitWithin(layout.size, box); });
}

// Our thumbnail against Qt's, with the reason when they differ.
void compareWithQt(const QString &path, const QSize &box)
{
    const QImage decoded = qtDecoded(path);
    QVERIFY2(!decoded.isNull(), "Qt's reader refuses the file");
    const BmpThumbnail::Result ours = thumbnailOf(path, box);
    QCOMPARE(int(ours.status), int(BmpThumbnail::Status::Decoded));
    const QSize target = PictureDecoder::FitWithin(decoded.size(), box);
    const QImage expected = qtThumbnail(decoded, target);
    QCOMPARE(ours.image.size(), target);
    QCOMPARE(ours.image.format(), expected.format());
    const int difference = largestDifference(ours.image, expected);
    QVERIFY2(difference <= Tolerance, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

F::BmpForm form(int bits, F::BmpCoding coding = F::BmpCoding::Plain, int headerBytes = 40,
                std::array<quint32, 4> masks = {})
{
    F::BmpForm result;
    result.bits = bits;
    result.coding = coding;
    result.headerBytes = headerBytes;
    result.masks = masks;
    return result;
}

F::BmpForm topDown(F::BmpForm result)
{
    result.topDown = true;
    return result;
}

F::BmpForm withPalette(F::BmpForm result, int count)
{
    result.paletteCount = count;
    return result;
}

void setU32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

void setU16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

// An odd width, so that rows carry padding, and a box the picture does not
// divide into whole pixels.
const QSize Odd(173, 91);
const QSize Box(40, 40);

} // namespace

// BMP thumbnails read straight from the file's rows: the same pictures as
// Qt's whole decode scaled smoothly, for every stored form; damaged files
// refused or shown as Qt shows them.
class tst_BmpThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedForms_data();
    void storedForms();
    void corpus_data();
    void corpus();
    void headersQtDoesNotRead();
    void damaged_data();
    void damaged();
    void throughTheDecoder_data();
    void throughTheDecoder();
    void residentMemoryStaysSmall();

private:
    QTemporaryDir m_dir;
};

void tst_BmpThumbnail::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_BmpThumbnail::storedForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");

    using C = F::BmpCoding;
    const std::array<quint32, 4> rgb555{0x7C00, 0x03E0, 0x001F, 0};
    const std::array<quint32, 4> rgb565{0xF800, 0x07E0, 0x001F, 0};
    const std::array<quint32, 4> argb4444{0x0F00, 0x00F0, 0x000F, 0xF000};
    const std::array<quint32, 4> xbgr{0x000000FF, 0x0000FF00, 0x00FF0000, 0};
    const std::array<quint32, 4> argb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    QTest::newRow("1 bit") << F::BmpIn(Odd, form(1)) << Box;
    QTest::newRow("1 bit, top-down") << F::BmpIn(Odd, topDown(form(1))) << Box;
    QTest::newRow("4 bits") << F::BmpIn(Odd, form(4)) << Box;
    QTest::newRow("4 bits, core header") << F::BmpIn(Odd, form(4, C::Plain, 12)) << Box;
    QTest::newRow("8 bits") << F::BmpIn(Odd, form(8)) << Box;
    QTest::newRow("8 bits, top-down") << F::BmpIn(Odd, topDown(form(8))) << Box;
    QTest::newRow("8 bits, core header") << F::BmpIn(Odd, form(8, C::Plain, 12)) << Box;
    QTest::newRow("8 bits, 20 colours") << F::BmpIn(Odd, withPalette(form(8), 20)) << Box;
    QTest::newRow("8 bits, V5 header") << F::BmpIn(Odd, form(8, C::Plain, 124)) << Box;
    QTest::newRow("16 bits 555") << F::BmpIn(Odd, form(16)) << Box;
    QTest::newRow("16 bits 555 bit fields") << F::BmpIn(Odd, form(16, C::BitFields, 40, rgb555)) << Box;
    QTest::newRow("16 bits 565 bit fields") << F::BmpIn(Odd, form(16, C::BitFields, 40, rgb565)) << Box;
    QTest::newRow("16 bits 565, top-down") << F::BmpIn(Odd, topDown(form(16, C::BitFields, 40, rgb565))) << Box;
    QTest::newRow("16 bits 4444 alpha, V4") << F::BmpIn(Odd, form(16, C::BitFields, 108, argb4444)) << Box;
    QTest::newRow("24 bits") << F::BmpIn(Odd, form(24)) << Box;
    QTest::newRow("24 bits, top-down") << F::BmpIn(Odd, topDown(form(24))) << Box;
    QTest::newRow("24 bits, core header") << F::BmpIn(Odd, form(24, C::Plain, 12)) << Box;
    QTest::newRow("24 bits, OS/2 2.x header") << F::BmpIn(Odd, form(24, C::Plain, 64)) << Box;
    QTest::newRow("24 bits, wide box") << F::BmpIn(Odd, form(24)) << QSize(172, 7);
    QTest::newRow("32 bits") << F::BmpIn(Odd, form(32)) << Box;
    QTest::newRow("32 bits, V5 header") << F::BmpIn(Odd, form(32, C::Plain, 124)) << Box;
    QTest::newRow("32 bits, V5 header with alpha mask") << F::BmpIn(Odd, form(32, C::Plain, 124, argb)) << Box;
    QTest::newRow("32 bits, V4 header with 7-bit alpha mask")
        << F::BmpIn(Odd, form(32, C::Plain, 108, {0, 0, 0, 0x7F000000})) << Box;
    QTest::newRow("32 bits xbgr bit fields") << F::BmpIn(Odd, form(32, C::BitFields, 40, xbgr)) << Box;
    QTest::newRow("32 bits alpha, V5") << F::BmpIn(Odd, form(32, C::BitFields, 124, argb)) << Box;
    QTest::newRow("32 bits alpha, top-down") << F::BmpIn(Odd, topDown(form(32, C::BitFields, 108, argb))) << Box;
    QTest::newRow("run-length 8") << F::BmpIn(Odd, form(8, C::RunLength)) << Box;
    QTest::newRow("run-length 8, even width") << F::BmpIn(QSize(96, 64), form(8, C::RunLength)) << Box;
    QTest::newRow("run-length 8, top-down") << F::BmpIn(Odd, topDown(form(8, C::RunLength))) << Box;
    QTest::newRow("run-length 4") << F::BmpIn(Odd, form(4, C::RunLength)) << Box;
    QTest::newRow("run-length 4, width 3 mod 4") << F::BmpIn(QSize(95, 61), form(4, C::RunLength)) << Box;
}

void tst_BmpThumbnail::storedForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    compareWithQt(F::Write(m_dir.path(), QStringLiteral("form.bmp"), bytes), box);
}

void tst_BmpThumbnail::corpus_data()
{
    QTest::addColumn<QString>("path");
    const QString corpus = corpusDir();
    if (!QDir(corpus).exists(QStringLiteral("bmp/g")))
        QSKIP(qPrintable(QStringLiteral("no sample collection at %1").arg(corpus)));
    for (const QString &folder : {QStringLiteral("bmp/g"), QStringLiteral("bmp/q")}) {
        const QDir dir(corpus + QLatin1Char('/') + folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + name)) << dir.filePath(name);
    }
}

// Every sample Qt decodes and our path reads gives Qt's picture; a short
// OS/2 palette is the exception: Qt reads 256 entries over the pixels and
// shows them shifted, we stop the palette where the pixels start.
void tst_BmpThumbnail::corpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<BmpThumbnail::Layout> layout =
        BmpThumbnail::ReadLayout(file.peek(BmpThumbnail::HeadBytes), file.size());
    if (!layout || qtDecoded(path).isNull())
        QSKIP("not read by both");
    if (path.endsWith(QLatin1String("pal8os2sp.bmp"))) {
        const QString full = corpusDir() + QStringLiteral("/bmp/g/pal8os2.bmp");
        QCOMPARE(thumbnailOf(path, Box).image, thumbnailOf(full, Box).image);
        return;
    }
    for (const QSize &box : {Box, QSize(33, 17), QSize(126, 63)})
        compareWithQt(path, box);
}

// The 52- and 56-byte headers, which Qt's reader refuses, give the pictures
// the 40-byte header with bit fields and the V4 header with alpha give.
void tst_BmpThumbnail::headersQtDoesNotRead()
{
    using C = F::BmpCoding;
    const std::array<quint32, 4> argb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::array<quint32, 4> rgb{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    const QList<std::pair<F::BmpForm, F::BmpForm>> pairs{
        {form(32, C::BitFields, 52, rgb), form(32, C::BitFields, 40, rgb)},
        {form(32, C::BitFields, 56, argb), form(32, C::BitFields, 108, argb)},
    };
    for (const auto &[unread, read] : pairs) {
        const BmpThumbnail::Result ours = thumbnailOf(F::Write(m_dir.path(), "unread.bmp", F::BmpIn(Odd, unread)), Box);
        const BmpThumbnail::Result theirs = thumbnailOf(F::Write(m_dir.path(), "read.bmp", F::BmpIn(Odd, read)), Box);
        QCOMPARE(int(ours.status), int(BmpThumbnail::Status::Decoded));
        QCOMPARE(ours.image, theirs.image);
    }
}

void tst_BmpThumbnail::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("decoded");

    using S = BmpThumbnail::Status;
    using C = F::BmpCoding;
    const QByteArray plain = F::BmpIn(Odd, form(24));
    const QByteArray paletted = F::BmpIn(Odd, form(8));
    const QByteArray coded = F::BmpIn(Odd, form(8, C::RunLength));
    const int palettedPixels = 14 + 40 + 256 * 4;

    QTest::newRow("pixels cut in half") << plain.left(plain.size() / 2) << int(S::Decoded) << true;
    QTest::newRow("last row one byte short") << plain.left(plain.size() - 1) << int(S::Decoded) << true;
    QByteArray farOffset = plain;
    setU32(farOffset, 10, 0x7FFFFFF0);
    QTest::newRow("pixel offset past the end") << farOffset << int(S::Decoded) << true;
    QByteArray zeroOffset = paletted;
    setU32(zeroOffset, 10, 0);
    QTest::newRow("pixel offset inside the header") << zeroOffset << int(S::Decoded) << true;
    QByteArray tall = paletted;
    setU32(tall, 22, 5000);
    QTest::newRow("height of 5000 rows, 91 stored") << tall << int(S::Decoded) << true;
    QTest::newRow("header cut short") << plain.left(30) << int(S::NotHandled) << false;
    QTest::newRow("palette cut short") << paletted.left(14 + 40 + 100) << int(S::NotHandled) << false;
    QByteArray manyColours = paletted;
    setU32(manyColours, 46, 300);
    QTest::newRow("300 colours") << manyColours << int(S::NotHandled) << false;
    QByteArray huge = plain;
    setU32(huge, 18, 30000);
    setU32(huge, 22, 30000);
    QTest::newRow("30000 x 30000 pixels") << huge << int(S::NotHandled) << false;
    QByteArray noWidth = plain;
    setU32(noWidth, 18, 0);
    QTest::newRow("no width") << noWidth << int(S::NotHandled) << false;
    QByteArray twoBits = paletted;
    setU16(twoBits, 28, 2);
    QTest::newRow("2 bits a pixel") << twoBits << int(S::NotHandled) << false;
    QByteArray jpeg = plain;
    setU32(jpeg, 30, 4);
    QTest::newRow("JPEG inside") << jpeg << int(S::NotHandled) << false;
    QByteArray oddHeader = plain;
    setU32(oddHeader, 14, 16);
    QTest::newRow("16-byte header") << oddHeader << int(S::NotHandled) << false;
    QByteArray allBits = F::BmpIn(Odd, form(32, C::BitFields, 40, {0xFFFFFFFF, 0xFF00, 0xFF, 0}));
    QTest::newRow("mask of all bits") << allBits << int(S::NotHandled) << false;

    QByteArray early = coded.left(palettedPixels);
    early.append("\x05\x07\x00\x00\x03\x09", 6);
    QTest::newRow("run-length stream ends early") << early << int(S::Decoded) << true;
    QByteArray noStream = coded;
    setU32(noStream, 10, quint32(coded.size() + 100));
    QTest::newRow("run-length stream past the end") << noStream << int(S::Decoded) << true;
    QByteArray longRun = coded.left(palettedPixels);
    longRun.append("\x02\x01\x00\x00\xF0\x07", 6);
    QTest::newRow("run past its row") << longRun << int(S::NotHandled) << true;
    QByteArray farDelta = coded.left(palettedPixels);
    farDelta.append("\x05\x07\x00\x02\x10\x03\x04\x05\x00\x02\xFF\xFF\x01\x06\x00\x01", 16);
    QTest::newRow("delta past the picture") << farDelta << int(S::Decoded) << true;
    QByteArray cutAbsolute = coded.left(palettedPixels);
    cutAbsolute.append("\x00\x20\x01\x02\x03", 5);
    QTest::newRow("absolute run cut off") << cutAbsolute << int(S::NotHandled) << false;
}

// Our path decodes, leaves the file to Qt or refuses as listed, never
// crashing; what it decodes is what Qt shows, and the decoder gives a
// thumbnail exactly when Qt's reader can read the file.
void tst_BmpThumbnail::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(bool, decoded);
    const QString path = F::Write(m_dir.path(), QStringLiteral("damaged.bmp"), bytes);
    const BmpThumbnail::Result ours = thumbnailOf(path, Box);
    QCOMPARE(int(ours.status), status);
    if (ours.status == BmpThumbnail::Status::Decoded)
        compareWithQt(path, Box);
    QString why;
    const std::optional<Picture> picture = PictureDecoder::Decode(path, Box, &why);
    QCOMPARE(bool(picture), decoded);
    QCOMPARE(why.isEmpty(), decoded);
}

void tst_BmpThumbnail::throughTheDecoder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::newRow("quarters, 24 bits") << F::Bmp(QSize(120, 90)) << QSize(73, 47);
    QTest::newRow("quarters, top-down") << F::BmpTopDown(QSize(120, 90)) << QSize(73, 47);
    QTest::newRow("8 bits") << F::BmpIn(Odd, form(8)) << QSize(73, 47);
    QTest::newRow("run-length 4") << F::BmpIn(Odd, form(4, F::BmpCoding::RunLength)) << QSize(73, 47);
    QTest::newRow("box larger than the picture") << F::BmpIn(Odd, form(8)) << QSize(400, 400);
    QTest::newRow("box as large as the picture") << F::BmpIn(Odd, form(24)) << Odd;
}

// A thumbnail through the decoder has the whole picture's sizes and format
// name, the fitted size, and the whole picture's pixels scaled; a picture
// that fits its box is Qt's own decode.
void tst_BmpThumbnail::throughTheDecoder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    const QString path = F::Write(m_dir.path(), QStringLiteral("page.bmp"), bytes);
    QString why;
    const std::optional<Picture> whole = PictureDecoder::Decode(path, QSize(), &why);
    QVERIFY2(whole, qPrintable(why));
    const std::optional<Picture> thumbnail = PictureDecoder::Decode(path, box, &why);
    QVERIFY2(thumbnail, qPrintable(why));
    QCOMPARE(thumbnail->pixelSize, whole->pixelSize);
    QCOMPARE(thumbnail->sizeHimetric, whole->sizeHimetric);
    QCOMPARE(thumbnail->format, QStringLiteral("BMP"));
    const QSize target = PictureDecoder::FitWithin(whole->pixelSize, box);
    QCOMPARE(thumbnail->image.size(), target);
    if (target == whole->pixelSize) {
        QCOMPARE(thumbnail->image, whole->image);
        return;
    }
    QVERIFY(largestDifference(thumbnail->image, qtThumbnail(qtDecoded(path), target)) <= Tolerance);
}

// A 4000 x 3000 picture of 24 bits (36 MB of rows) read to a thumbnail
// keeps the process's peak resident memory within a few megabytes: the
// mapping's pages are given back as the rows are done.
void tst_BmpThumbnail::residentMemoryStaysSmall()
{
#ifdef Q_OS_LINUX
    const QSize size(4000, 3000);
    const QString path = m_dir.filePath(QStringLiteral("large.bmp"));
    {
        const QByteArray header = F::BmpIn(QSize(1, 1), form(24)).left(54);
        QByteArray start = header;
        const qint64 rowBytes = (size.width() * 3 + 3) / 4 * 4;
        setU32(start, 2, quint32(54 + rowBytes * size.height()));
        setU32(start, 18, quint32(size.width()));
        setU32(start, 22, quint32(size.height()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
        QByteArray row(rowBytes, '\0');
        for (int y = 0; y < size.height(); ++y) {
            row.fill(char(y & 0xFF));
            QCOMPARE(file.write(row), rowBytes);
        }
    }
    const auto statusValue = [](const char *key) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
        }
        return qint64(-1);
    };
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        QSKIP("the peak resident memory cannot be reset here");
    clear.close();
    const qint64 before = statusValue("VmRSS:");
    const BmpThumbnail::Result result = thumbnailOf(path, QSize(160, 120));
    const qint64 peak = statusValue("VmHWM:");
    QCOMPARE(int(result.status), int(BmpThumbnail::Status::Decoded));
    QCOMPARE(result.image.size(), QSize(160, 120));
    QVERIFY2(before > 0 && peak > 0, "no memory figures");
    QVERIFY2(peak - before < 8 * 1024 * 1024,
             qPrintable(QStringLiteral("peak %1 bytes above the start").arg(peak - before)));
#else
    QSKIP("reads the resident memory of Linux");
#endif
}

QTEST_MAIN(tst_BmpThumbnail)
#include "tst_BmpThumbnail.moc"
