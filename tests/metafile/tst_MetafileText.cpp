// SPDX-License-Identifier: MIT
#include "EmfBuilder.h"
#include "WmfBuilder.h"
#include "metafile/Metafile.h"
#include "metafile/TextCache.h"

#include <QPainter>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>
#include <functional>
#include <memory>
#include <numeric>

// Text is laid out once per thread and the faces' families once per
// process; these tests check that what comes back from those caches is what
// the text would look like drawn afresh.
namespace {

// A logical font as a WMF's CreateFontIndirect writes it.
struct Face
{
    QByteArray name;
    int height = -24;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int charset = 0;
    int pitchAndFamily = 0;
};

QByteArray logFont(const Face &face)
{
    QByteArray params;
    auto u16 = [&](int v) {
        params.append(char(v & 0xFF));
        params.append(char((v >> 8) & 0xFF));
    };
    for (const int v : {face.height, 0, 0, 0, face.weight})
        u16(v);
    params.append(char(face.italic));
    params.append(char(face.underline));
    params.append('\0');
    params.append(char(face.charset));
    params.append(QByteArray(3, '\0'));
    params.append(char(face.pitchAndFamily));
    params.append(face.name.left(31));
    params.append('\0');
    return params;
}

// ExtTextOut at (x, y) with the same advance for every byte.
QByteArray extTextOut(int x, int y, const QByteArray &text, int advance)
{
    QByteArray params;
    auto u16 = [&](int v) {
        params.append(char(v & 0xFF));
        params.append(char((v >> 8) & 0xFF));
    };
    u16(y);
    u16(x);
    u16(int(text.size()));
    u16(0);
    params.append(text);
    if (text.size() % 2)
        params.append('\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        u16(advance);
    return params;
}

// A 300 x 100 unit WMF (pixels at 96 per inch): lines of text in the face,
// each in its own font record, with per-byte advances or laid out by the
// font, in transparent background mode.
QByteArray wmfLines(const Face &face, const QList<QByteArray> &lines, bool advances)
{
    WmfBuilder wmf(QRect(0, 0, 300, 100), 96);
    wmf.record(0x0102, {1});
    int y = 4;
    for (const QByteArray &line : lines) {
        wmf.recordBytes(0x02FB, logFont(face)).select(0);
        if (advances)
            wmf.recordBytes(0x0A32, extTextOut(6, y, line, std::abs(face.height) / 2 + 1));
        else
            wmf.textOut(6, y, line);
        wmf.record(0x01F0, {0});
        y += std::abs(face.height) + 4;
    }
    return wmf.bytes();
}

QByteArray wmfText(const Face &face, const QByteArray &text, bool advances = true)
{
    return wmfLines(face, {text}, advances);
}

QByteArray shiftJis(const QString &text)
{
    QStringEncoder encoder("Shift_JIS");
    return encoder(text);
}

// An EMF line in UTF-16 with the advances of GDI, in a 100 x 30 frame of
// reference pixels.
QByteArray emfText(const QString &face, const QString &text)
{
    const std::int64_t offString = 76;
    const std::int64_t offDx = offString + (text.size() * 2 + 3) / 4 * 4;
    QByteArray body = EmfBuilder::ints({0, 0, -1, -1, 1}) + EmfBuilder::floats({1, 1}) +
                      EmfBuilder::ints({4, 4, text.size(), offString, 0, 0, 0, -1, -1, offDx});
    for (const QChar c : text) {
        body.append(char(c.unicode() & 0xFF));
        body.append(char(c.unicode() >> 8));
    }
    while (body.size() + 8 < offDx)
        body.append('\0');
    for (const QChar c : text)
        body += EmfBuilder::ints({c.unicode() >= 0x2E80 ? 18 : 10});
    return EmfBuilder(QRect(0, 0, 2500, 750))
        .font(1, -18, face)
        .select(1)
        .record(18, {1})
        .recordBytes(84, body)
        .bytes();
}

// Fonts `from` to `to` (exclusive) of 300 that differ only in weight, each
// drawing two letters in its own cell of a grid of 20 x 15: all of them are
// more fonts than a thread's cache keeps.
QByteArray manyFonts(int from, int to)
{
    WmfBuilder wmf(QRect(0, 0, 1000, 600), 96);
    wmf.record(0x0102, {1});
    for (int i = from; i < to; ++i) {
        Face face{"Arial"};
        face.weight = 100 + 2 * i;
        wmf.recordBytes(0x02FB, logFont(face)).select(i - from);
        wmf.recordBytes(0x0A32, extTextOut(50 * (i % 20), 40 * (i / 20), "Hg", 14));
    }
    return wmf.bytes();
}

// The bytes as read back from a file in a temporary folder, as the program
// reads them.
QByteArray throughFile(const QByteArray &bytes)
{
    static int serial = 0;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture%1.wmf").arg(++serial));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    out.close();
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QImage render(const QByteArray &bytes, const QSize &size)
{
    return metafile::Render(bytes, size).convertToFormat(QImage::Format_ARGB32);
}

QSize naturalSize(const QByteArray &bytes)
{
    const auto info = metafile::Probe(bytes);
    return info ? info->naturalPixels : QSize();
}

// Runs `work` on a thread of its own, whose text cache starts empty.
void onFreshThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    thread->wait();
}

QImage renderOnFreshThread(const QByteArray &bytes, const QSize &size)
{
    QImage image;
    onFreshThread([&] { image = render(bytes, size); });
    return image;
}

int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Face)

class tst_MetafileText : public QObject
{
    Q_OBJECT

private slots:
    void sameFromManyThreads_data();
    void sameFromManyThreads();
    void keepsFontsApart_data();
    void keepsFontsApart();
    void rendersAfterEviction_data();
    void rendersAfterEviction();
};

void tst_MetafileText::sameFromManyThreads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    const QList<QByteArray> latin = {"Quarterly report", "The quick brown fox", "jumps over the lazy dog."};
    QTest::newRow("latin with advances") << wmfLines(Face{"Arial"}, latin, true) << QSize(300, 100);
    QTest::newRow("latin laid out by the font") << wmfLines(Face{"Times New Roman"}, latin, false) << QSize(300, 100);
    QTest::newRow("thumbnail") << wmfLines(Face{"Courier New"}, latin, true) << QSize(73, 24);
    QTest::newRow("japanese with advances")
        << wmfLines(Face{shiftJis(QStringLiteral("ＭＳ 明朝")), -24, 400, false, false, 128},
                    {shiftJis(QStringLiteral("日本語のテキスト")), shiftJis(QStringLiteral("見積書 2024"))}, true)
        << QSize(300, 100);
    // Latin and Japanese in a face without Japanese glyphs: two fonts in one
    // line.
    QTest::newRow("emf mixed scripts") << emfText(QStringLiteral("Arial"), QStringLiteral("Total 合計 12円"))
                                       << QSize(100, 30);
    QTest::newRow("underlined") << wmfLines(Face{"Arial", -24, 400, false, true}, latin, true) << QSize(300, 100);
    QTest::newRow("control characters") << wmfLines(Face{"Arial"}, {"Tab\there", "bell\a"}, false) << QSize(300, 100);
}

void tst_MetafileText::sameFromManyThreads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    bytes = throughFile(bytes);
    const QImage alone = renderOnFreshThread(bytes, size);
    QVERIFY(inkedPixels(alone) > 100);

    // Each render shares its thread with renders of other text, in other
    // fonts and sizes, all at once.
    const QByteArray other = throughFile(wmfLines(Face{"Arial", -20, 700, true}, {"Other text 123", "More"}, true));
    QThreadPool pool;
    pool.setMaxThreadCount(16);
    QList<int> turns(96);
    std::iota(turns.begin(), turns.end(), 0);
    const QList<QImage> images = QtConcurrent::blockingMapped(&pool, turns, [&](int turn) {
        if (turn % 3 == 0)
            render(other, QSize(150 + turn, 50));
        return render(bytes, size);
    });
    for (const QImage &image : images)
        QCOMPARE(image, alone);
}

void tst_MetafileText::keepsFontsApart_data()
{
    QTest::addColumn<Face>("first");
    QTest::addColumn<Face>("second");

    QTest::newRow("face name") << Face{"Arial"} << Face{"Courier New"};
    QTest::newRow("weight") << Face{"Arial"} << Face{"Arial", -24, 700};
    QTest::newRow("italic") << Face{"Arial"} << Face{"Arial", -24, 400, true};
    QTest::newRow("underline") << Face{"Arial"} << Face{"Arial", -24, 400, false, true};
    QTest::newRow("height") << Face{"Arial"} << Face{"Arial", -20};
    // Faces that are not installed, told apart only by the bits that choose
    // their look-alike: a Japanese charset picks a Japanese face, the family
    // bits a serif or a fixed-pitch one.
    QTest::newRow("charset") << Face{"Unlisted Face C"} << Face{"Unlisted Face C", -24, 400, false, false, 128};
    QTest::newRow("pitch and family") << Face{"Unlisted Face P", -24, 400, false, false, 0, 0x12}
                                      << Face{"Unlisted Face P", -24, 400, false, false, 0, 0x31};
}

void tst_MetafileText::keepsFontsApart()
{
    QFETCH(Face, first);
    QFETCH(Face, second);
    const QByteArray firstBytes = throughFile(wmfText(first, "Hamburg 1960"));
    const QByteArray secondBytes = throughFile(wmfText(second, "Hamburg 1960"));
    const QSize size = naturalSize(firstBytes);

    QImage firstImage;
    QImage secondAfterFirst;
    onFreshThread([&] {
        firstImage = render(firstBytes, size);
        secondAfterFirst = render(secondBytes, size);
    });
    const QImage secondAlone = renderOnFreshThread(secondBytes, size);
    QVERIFY(inkedPixels(firstImage) > 100);
    QVERIFY(firstImage != secondAfterFirst);
    QCOMPARE(secondAfterFirst, secondAlone);
}

void tst_MetafileText::rendersAfterEviction_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("capacity");
    // Pictures whose renders, each on a fresh thread, laid over each other
    // give the expected image.
    QTest::addColumn<QList<QByteArray>>("parts");

    const QByteArray lines = wmfLines(Face{"Arial"}, {"Alpha beta", "gamma delta", "Alpha beta again"}, false);
    QTest::newRow("no strings kept") << lines << qsizetype(0) << QList<QByteArray>{lines};
    QTest::newRow("a few characters kept") << lines << qsizetype(3) << QList<QByteArray>{lines};
    QTest::newRow("one line kept") << lines << qsizetype(12) << QList<QByteArray>{lines};
    const QByteArray advances = wmfLines(Face{"Arial"}, {"abcdefghij", "jihgfedcba"}, true);
    QTest::newRow("characters with advances") << advances << qsizetype(4) << QList<QByteArray>{advances};
    // Each half alone has fewer fonts than the cache keeps.
    QTest::newRow("more fonts than kept")
        << manyFonts(0, 300) << qsizetype(16384) << QList<QByteArray>{manyFonts(0, 150), manyFonts(150, 300)};
}

void tst_MetafileText::rendersAfterEviction()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, capacity);
    QFETCH(QList<QByteArray>, parts);
    bytes = throughFile(bytes);
    const QSize size = naturalSize(bytes);
    QImage reference(size, QImage::Format_ARGB32);
    reference.fill(Qt::transparent);
    QPainter overlay(&reference);
    for (const QByteArray &part : parts)
        overlay.drawImage(0, 0, renderOnFreshThread(throughFile(part), size));
    overlay.end();
    QVERIFY(inkedPixels(reference) > 100);

    QImage first;
    QImage again;
    onFreshThread([&] {
        metafile::TextCache::local().setCapacity(capacity);
        first = render(bytes, size);
        again = render(bytes, size);
    });
    QCOMPARE(first, reference);
    QCOMPARE(again, reference);
}

QTEST_MAIN(tst_MetafileText)
#include "tst_MetafileText.moc"
