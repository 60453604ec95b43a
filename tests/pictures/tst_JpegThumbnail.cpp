// SPDX-License-Identifier: MIT
// The JPEG thumbnail path gives exactly what Qt's reader gives for a scaled,
// upright read of the same bytes, or leaves the picture to that reader:
// generated files of every sampling, progressive and grey ones, every
// corpus file, and damaged copies of them.
#include "pictures/JpegThumbnail.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

struct Encoding
{
    QSize size;
    int components = 3;   // 1: grey
    int lumaSampling = 2; // horizontal and vertical factor of the luma
    int lumaVertical = 2;
    bool progressive = false;
    int quality = 85;
};

struct EncodeError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void encodeFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<EncodeError *>(info->err)->jump, 1);
}

// A photograph-like picture: gradients with a sharp cross and a few edges,
// so that sampling and scaling show.
QImage sourcePicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const bool cross = x / 7 % 5 == 0 || y / 5 % 7 == 0;
            row[3 * x] = uchar(cross ? 250 : x * 255 / std::max(1, size.width() - 1));
            row[3 * x + 1] = uchar(cross ? 20 : y * 255 / std::max(1, size.height() - 1));
            row[3 * x + 2] = uchar((x * 7 + y * 13) % 256);
        }
    }
    return image;
}

// The picture written by libjpeg with the sampling and scan layout asked.
QByteArray encode(const Encoding &encoding)
{
    const QImage rgb = sourcePicture(encoding.size);
    const QImage pixels = encoding.components == 1 ? rgb.convertToFormat(QImage::Format_Grayscale8) : rgb;
    jpeg_compress_struct info;
    EncodeError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = encodeFailed;
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(encoding.size.width());
    info.image_height = JDIMENSION(encoding.size.height());
    info.input_components = encoding.components;
    info.in_color_space = encoding.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, encoding.quality, TRUE);
    if (encoding.components == 3) {
        info.comp_info[0].h_samp_factor = encoding.lumaSampling;
        info.comp_info[0].v_samp_factor = encoding.lumaVertical;
    }
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(pixels.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// What Qt's reader gives for the upright picture scaled to fit `box`, and
// the upright size it states.
QImage qtThumbnail(const QByteArray &bytes, const QSize &box, QSize *own = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = reader.size();
    const QSize upright = turned ? stored.transposed() : stored;
    if (own)
        *own = upright;
    const QSize target = upright.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    reader.setScaledSize(turned ? target.transposed() : target);
    return reader.read();
}

// Our decode to the size Qt's reader was asked for.
JpegThumbnail::Result ourThumbnail(const QByteArray &bytes, const QSize &box)
{
    return JpegThumbnail::Decode(
        bytes, [&box](const QSize &own) { return own.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)); });
}

QString corpusDir()
{
    return QStringLiteral(KIVO_CORPUS_DIR "/jpeg");
}

} // namespace

class tst_JpegThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtsScaledRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        const auto row = [](const char *name, const Encoding &encoding, const QSize &box) {
            QTest::newRow(name) << encode(encoding) << box;
        };
        row("4:2:0 to an eighth", {QSize(800, 600)}, QSize(100, 75));
        row("4:2:0 beyond an eighth", {QSize(800, 600)}, QSize(73, 47));
        row("4:4:4", {QSize(640, 480), 3, 1, 1}, QSize(73, 47));
        row("4:2:2", {QSize(640, 480), 3, 2, 1}, QSize(73, 47));
        row("4:4:0", {QSize(640, 480), 3, 1, 2}, QSize(73, 47));
        row("progressive", {QSize(640, 480), 3, 2, 2, true}, QSize(73, 47));
        row("grey", {QSize(500, 333), 1}, QSize(73, 47));
        row("grey progressive", {QSize(500, 333), 1, 1, 1, true}, QSize(73, 47));
        row("odd size, a quarter", {QSize(333, 221), 3, 2, 2}, QSize(90, 90));
        row("odd size, a half", {QSize(333, 221), 3, 2, 2}, QSize(200, 200));
        row("barely smaller", {QSize(100, 80), 3, 2, 2}, QSize(99, 99));
        row("tall", {QSize(90, 900), 3, 2, 2}, QSize(73, 47));
        row("one pixel high", {QSize(900, 1), 3, 2, 2}, QSize(73, 47));
        row("low quality", {QSize(640, 480), 3, 2, 2, false, 5}, QSize(73, 47));
    }

    void sameAsQtsScaledRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QVERIFY(!bytes.isEmpty());
        QSize own;
        const QImage expected = qtThumbnail(bytes, box, &own);
        QVERIFY(!expected.isNull());
        const JpegThumbnail::Result ours = ourThumbnail(bytes, box);
        QCOMPARE(ours.status, JpegThumbnail::Status::Decoded);
        QCOMPARE(ours.own, own);
        QCOMPARE(ours.image.format(), expected.format());
        QCOMPARE(ours.image, expected);
    }

    // Every corpus file: the same orientation as Qt's reader finds (many of
    // them carry broken, repeated or odd EXIF data), and where this path
    // decodes, the same pixels.
    void corpusAsQtReadsIt()
    {
        const QDir dir(corpusDir());
        const QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files);
        if (names.isEmpty())
            QSKIP("no corpus JPEG files");
        int decoded = 0;
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            const QImageIOHandler::Transformations qtTurn = reader.transformation();
            QVERIFY2(JpegThumbnail::ExifTransformation(app1Payloads(bytes)) == qtTurn, qPrintable(name));

            const QSize box(37, 29);
            const QImage expected = qtThumbnail(bytes, box);
            const JpegThumbnail::Result ours = ourThumbnail(bytes, box);
            if (ours.status != JpegThumbnail::Status::Decoded)
                continue;
            ++decoded;
            QVERIFY2(ours.image == expected, qPrintable(name));
        }
        QVERIFY(decoded > names.size() / 2);
    }

    // CMYK pictures and pictures that would be enlarged are Qt's.
    void leavesWhatItDoesNotRead()
    {
        const QByteArray small = encode({QSize(40, 30)});
        QCOMPARE(ourThumbnail(small, QSize(80, 80)).status, JpegThumbnail::Status::NotHandled);
        QCOMPARE(JpegThumbnail::Decode(small, [](const QSize &) { return QSize(); }).status,
                 JpegThumbnail::Status::NotHandled);
        QFile cmyk(corpusDir() + QStringLiteral("/pil_sample_cmyk.jpg"));
        if (cmyk.open(QIODevice::ReadOnly))
            QCOMPARE(ourThumbnail(cmyk.readAll(), QSize(20, 20)).status, JpegThumbnail::Status::NotHandled);
        QCOMPARE(ourThumbnail(QByteArray(), QSize(20, 20)).status, JpegThumbnail::Status::NotHandled);
        QCOMPARE(ourThumbnail(QByteArray("\xFF\xD8", 2), QSize(20, 20)).status, JpegThumbnail::Status::NotHandled);
    }

    // Cut and damaged files: this path either leaves the file to Qt's reader
    // or gives exactly what that reader gives, and never crashes.
    void damagedFilesAsQtOrLeft()
    {
        const QByteArray whole = encode({QSize(320, 240), 3, 2, 2, true});
        const QByteArray baseline = encode({QSize(320, 240)});
        std::vector<QByteArray> damaged;
        for (const qsizetype length :
             {qsizetype(3), qsizetype(20), qsizetype(200), whole.size() / 3, whole.size() / 2, whole.size() - 2})
            damaged.push_back(whole.left(length));
        damaged.push_back(baseline.left(baseline.size() / 2));
        QRandomGenerator random(19);
        for (int i = 0; i < 40; ++i) {
            QByteArray copy = i % 2 ? whole : baseline;
            for (int flips = 0; flips < 1 + i % 4; ++flips)
                copy[random.bounded(int(copy.size()))] = char(random.bounded(256));
            damaged.push_back(copy);
        }
        for (const QByteArray &bytes : damaged) {
            const JpegThumbnail::Result ours = ourThumbnail(bytes, QSize(73, 47));
            if (ours.status != JpegThumbnail::Status::Decoded)
                continue;
            QCOMPARE(ours.image, qtThumbnail(bytes, QSize(73, 47)));
        }
    }

private:
    // The payloads of a file's APP1 segments up to its first scan, one
    // after another.
    static QByteArray app1Payloads(const QByteArray &bytes)
    {
        QByteArray payloads;
        qsizetype at = 2;
        while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
            const quint8 marker = quint8(bytes[at + 1]);
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            if (marker == 0xDA || marker == 0xD9)
                break;
            const int length = quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3]);
            if (length < 2)
                break;
            if (marker == 0xE1)
                payloads += bytes.mid(at + 4, length - 2);
            at += 2 + length;
        }
        return payloads;
    }
};

QTEST_GUILESS_MAIN(tst_JpegThumbnail)
#include "tst_JpegThumbnail.moc"
