// SPDX-License-Identifier: MIT
// The JPEG thumbnail path gives exactly what Qt's reader gives for a scaled,
// upright read of the same bytes, or leaves the picture to that reader:
// generated files of every sampling, progressive and grey ones, every
// corpus file, and damaged copies of them.
#include "JpegFixtures.h"
#include "pictures/JpegThumbnail.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

using JpegFixtures::Encoding;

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
            QTest::newRow(name) << JpegFixtures::Encoded(encoding) << box;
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
        row("restarts", {QSize(640, 480), 3, 2, 2, false, 85, 3}, QSize(73, 47));
        row("noise, optimized, quality 100", {QSize(640, 480), 3, 2, 2, false, 100, 0, true, false, true},
            QSize(73, 47));
        row("stored as RGB", {QSize(640, 480), 3, 1, 1, false, 85, 0, false, true}, QSize(73, 47));
        Encoding separate{QSize(640, 480)};
        separate.scanPerComponent = true;
        row("a scan per component", separate, QSize(73, 47));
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
        const QByteArray small = JpegFixtures::Encoded({QSize(40, 30)});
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
        const QByteArray whole = JpegFixtures::Encoded({QSize(320, 240), 3, 2, 2, true});
        // Large enough to be read at an eighth, with restart markers.
        const QByteArray baseline = JpegFixtures::Encoded({QSize(800, 600), 3, 2, 2, false, 85, 4});
        std::vector<QByteArray> damaged;
        for (const QByteArray &file : {whole, baseline}) {
            for (const qsizetype length :
                 {qsizetype(3), qsizetype(20), qsizetype(200), file.size() / 3, file.size() / 2, file.size() - 2})
                damaged.push_back(file.left(length));
        }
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
