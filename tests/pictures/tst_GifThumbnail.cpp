// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/GifThumbnail.h"
#include "pictures/PictureDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace F = PictureFixtures;

namespace {

const QSize Box(96, 72);

// Qt's smooth scaling samples each target pixel through fixed-point
// weights that differ from exact area averages by up to a few hundredths
// of a canvas pixel at each box edge. On a hard edge between the most
// distant colours (255 levels) such a shift moves an edge pixel by a few
// levels; 6 allows that and still fails any wrong row, column, pass,
// colour or offset, which moves whole pixels by tens of levels.
constexpr int Tolerance = 2;

// Qt's first frame scaled down by Qt's area-averaging scaler. That scaler
// takes opaque and premultiplied pixels; an ARGB32 image would be drawn
// through bilinear filtering instead, so it goes premultiplied and back.
QImage qtThumbnail(const QByteArray &bytes, const QSize &box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage whole = reader.read();
    if (whole.isNull())
        return whole;
    const QImage scalable =
        whole.hasAlphaChannel() ? whole.convertToFormat(QImage::Format_ARGB32_Premultiplied) : whole;
    return scalable
        .scaled(PictureDecoder::FitWithin(whole.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(whole.format());
}

// The largest difference of a premultiplied channel, and where.
QString difference(const QImage &ours, const QImage &qt)
{
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = qt.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (most > Tolerance)
                return QStringLiteral("at %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

void verifySameAsQt(const QImage &ours, const QImage &qt)
{
    QCOMPARE(ours.size(), qt.size());
    QCOMPARE(ours.format(), qt.format());
    const QString where = difference(ours, qt);
    QVERIFY2(where.isEmpty(), qPrintable(where));
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

} // namespace

// The GIF thumbnail decoder against Qt's reader scaled down: generated
// GIFs of every layout, the sample collection, and damaged files.
class tst_GifThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generated_data();
    void generated();
    void corpus_data();
    void corpus();
    void damaged_data();
    void damaged();

private:
    QTemporaryDir m_dir;
};

void tst_GifThumbnail::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_GifThumbnail::generated_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("own");

    using L = F::GifLayout;
    const QSize screen(300, 200);
    const QRect inside(40, 30, 200, 150);
    QTest::newRow("plain") << F::EncodedGif(L{.screen = screen}) << screen;
    QTest::newRow("interlaced") << F::EncodedGif(L{.screen = screen, .interlaced = true}) << screen;
    QTest::newRow("transparent") << F::EncodedGif(L{.screen = screen, .transparentIndex = 17}) << screen;
    QTest::newRow("interlaced, transparent")
        << F::EncodedGif(L{.screen = screen, .interlaced = true, .transparentIndex = 64}) << screen;
    QTest::newRow("local table") << F::EncodedGif(L{.screen = screen, .localTable = true}) << screen;
    QTest::newRow("frame inside the screen")
        << F::EncodedGif(L{.screen = screen, .frame = inside, .backgroundIndex = 5}) << screen;
    QTest::newRow("frame inside, interlaced")
        << F::EncodedGif(L{.screen = screen, .frame = inside, .interlaced = true, .backgroundIndex = 200}) << screen;
    QTest::newRow("frame inside, transparent, local table")
        << F::EncodedGif(L{.screen = screen, .frame = inside, .transparentIndex = 201, .localTable = true}) << screen;
    QTest::newRow("frame past the screen's corner")
        << F::EncodedGif(L{.screen = screen, .frame = QRect(150, 100, 200, 150)}) << screen;
    // Most of each row lies right of the screen and is dropped unread.
    QTest::newRow("frame far wider than the screen")
        << F::EncodedGif(L{.screen = QSize(120, 90), .frame = QRect(0, 0, 900, 90)}) << QSize(120, 90);
    QTest::newRow("second frame") << F::EncodedGif(L{.screen = screen, .secondFrame = true}) << screen;
    QTest::newRow("full table kept, no clear")
        << F::EncodedGif(L{.screen = QSize(400, 300), .deferredClear = true}) << QSize(400, 300);
    QTest::newRow("odd ratio") << F::EncodedGif(L{.screen = QSize(257, 193), .interlaced = true}) << QSize(257, 193);
    QTest::newRow("tall and narrow") << F::EncodedGif(L{.screen = QSize(40, 700)}) << QSize(40, 700);
    QTest::newRow("three rows, interlaced")
        << F::EncodedGif(L{.screen = QSize(500, 3), .interlaced = true}) << QSize(500, 3);
    QTest::newRow("one row") << F::EncodedGif(L{.screen = QSize(500, 1)}) << QSize(500, 1);
}

// Through the decoder the program uses, from a file: the picture's own size
// and a thumbnail equal to Qt's.
void tst_GifThumbnail::generated()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, own);
    const QString path = F::Write(m_dir.path(), QTest::currentDataTag() + QStringLiteral(".gif"), bytes);
    QString why;
    const std::optional<Picture> picture = PictureDecoder::Decode(path, Box, &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->pixelSize, own);
    QCOMPARE(picture->format, QStringLiteral("GIF"));
    verifySameAsQt(picture->image, qtThumbnail(bytes, Box));
}

void tst_GifThumbnail::corpus_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(KIVO_CORPUS_DIR "/gif"));
    if (!folder.exists())
        QSKIP("the sample collection is not present");
    for (const QString &name : folder.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Every sample Qt decodes gives the same thumbnail, at two box sizes; the
// others are refused.
void tst_GifThumbnail::corpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const QSize &box : {Box, QSize(7, 5)}) {
        const QImage qt = qtThumbnail(bytes, box);
        const std::optional<QSize> canvas = GifThumbnail::CanvasSize(bytes);
        QString why;
        if (qt.isNull()) {
            if (canvas && !canvas->isEmpty() && PictureDecoder::FitWithin(*canvas, box) != *canvas)
                QVERIFY(GifThumbnail::Decode(bytes, PictureDecoder::FitWithin(*canvas, box), &why).isNull());
            continue;
        }
        QVERIFY(canvas);
        const QSize target = PictureDecoder::FitWithin(*canvas, box);
        if (target == *canvas)
            continue;
        const QImage ours = GifThumbnail::Decode(bytes, target, &why);
        QVERIFY2(!ours.isNull(), qPrintable(why));
        verifySameAsQt(ours, qt);
    }
}

void tst_GifThumbnail::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether we show a picture, and whether Qt's reader does.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("qtShows");

    using L = F::GifLayout;
    const QByteArray plain = F::EncodedGif(L{.screen = QSize(120, 90)});
    const QByteArray interlaced = F::EncodedGif(L{.screen = QSize(120, 90), .interlaced = true});
    // Header 13, global table 768, comment 9, looping extension 19, then
    // the descriptor of 10 and the code size.
    constexpr qsizetype descriptorAt = 13 + 768 + 9 + 19;
    constexpr qsizetype codeSizeAt = descriptorAt + 10;
    QTest::newRow("cut in the header") << plain.left(10) << false << false;
    QTest::newRow("cut in the colour table") << plain.left(400) << false << false;
    QTest::newRow("cut in the looping extension") << plain.left(descriptorAt - 5) << false << false;
    QTest::newRow("cut after the descriptor") << plain.left(codeSizeAt) << false << false;
    QTest::newRow("cut after the code size") << plain.left(codeSizeAt + 1) << false << false;
    QTest::newRow("cut after a block length") << plain.left(codeSizeAt + 2) << false << false;
    QTest::newRow("cut after one data byte") << plain.left(codeSizeAt + 3) << true << true;
    QTest::newRow("cut in the middle") << plain.left(plain.size() / 2) << true << true;
    QTest::newRow("interlaced, cut at a third") << interlaced.left(interlaced.size() / 3) << true << true;
    QTest::newRow("interlaced, cut at two thirds") << interlaced.left(interlaced.size() * 2 / 3) << true << true;
    QTest::newRow("no trailer") << plain.left(plain.size() - 1) << true << true;
    QTest::newRow("code size 13") << withByte(plain, codeSizeAt, 13) << false << false;
    QTest::newRow("code size 12") << withByte(plain, codeSizeAt, 12) << false << false;
    QTest::newRow("code size 1") << withByte(plain, codeSizeAt, 1) << true << true;
    QTest::newRow("code size 0") << withByte(plain, codeSizeAt, 0) << true << true;
    QTest::newRow("unknown block") << withByte(plain, descriptorAt, 'x') << false << false;
    QTest::newRow("no image") << plain.left(descriptorAt) + QByteArray(1, 0x3B) << false << false;
    QTest::newRow("header only") << plain.left(13) << false << false;
    // Qt draws the screen's background for an empty frame; we refuse it.
    QTest::newRow("zero-width frame") << withByte(withByte(plain, descriptorAt + 5, 0), descriptorAt + 6, 0) << false
                                      << true;
    QTest::newRow("zero-height frame") << withByte(withByte(plain, descriptorAt + 7, 0), descriptorAt + 8, 0) << false
                                       << true;

    // Four colours: clear 4, end 5, first free entry 6; codes of 3 bits.
    const QSize small(16, 8);
    QTest::newRow("no clear code first") << F::GifAround(small,
                                                         F::GifCodes(2, {{1, 3}, {2, 3}, {6, 3}, {3, 3}, {5, 3}}))
                                         << true << true;
    QTest::newRow("first code past the table")
        << F::GifAround(small, F::GifCodes(2, {{4, 3}, {7, 3}, {1, 3}, {2, 3}, {5, 3}})) << true << true;
    // A broken code in the last 4 kB of the file: Qt's reader shows what
    // came before it.
    QTest::newRow("broken code near the end")
        << F::GifAround(small, F::GifCodes(2, {{4, 3}, {7, 3}, {7, 3}, {1, 3}, {5, 3}})) << true << true;
    QTest::newRow("two clear codes") << F::GifAround(small, F::GifCodes(2, {{4, 3}, {4, 3}, {2, 3}, {6, 3}, {5, 3}}))
                                     << true << true;
    QTest::newRow("no end code") << F::GifAround(small, F::GifCodes(2, {{4, 3}, {1, 3}, {2, 3}})) << true << true;
    // The broken code early, and 8 kB of comment after the image: Qt's
    // reader refuses what breaks outside the last 4 kB of the file.
    const QByteArray broken = F::GifAround(small, F::GifCodes(2, {{4, 3}, {7, 3}, {7, 3}, {1, 3}, {5, 3}}));
    QByteArray comment("\x21\xFE", 2);
    for (int i = 0; i < 40; ++i)
        comment += char(200) + QByteArray(200, 'c');
    comment += char(0);
    QTest::newRow("broken code far from the end")
        << broken.left(broken.size() - 1) + comment + char(0x3B) << false << false;
}

// Refused as Qt's reader refuses, or equal to what it shows; never a crash
// or a read past the bytes.
void tst_GifThumbnail::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(bool, qtShows);
    const QSize box(5, 3);
    const std::optional<QSize> canvas = GifThumbnail::CanvasSize(bytes);
    const QSize target = canvas && !canvas->isEmpty() ? PictureDecoder::FitWithin(*canvas, box) : QSize(1, 1);
    QString why;
    const QImage ours = GifThumbnail::Decode(bytes, target, &why);
    const QImage qt = qtThumbnail(bytes, box);
    QCOMPARE(!qt.isNull(), qtShows);
    QCOMPARE(!ours.isNull(), shown);
    if (shown)
        verifySameAsQt(ours, qt);
    else
        QVERIFY(!why.isEmpty());
}

QTEST_GUILESS_MAIN(tst_GifThumbnail)
#include "tst_GifThumbnail.moc"
