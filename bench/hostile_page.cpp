// SPDX-License-Identifier: MIT
// bench_hostile_page [--keep DIR]
//
// The peak memory (VmHWM) of a fresh process that fills one page of 24
// thumbnails (73 x 47 pixel slots) through the thumbnail pool, run on 1, 4,
// 8 and all cores (by CPU affinity), for two pages:
//   hostile  small generated files that claim 8192 x 8192 pixels:
//            progressive JPEGs of full-resolution colour (about 540 bytes
//            each), GIFs (a logical screen of 8192 x 8192) and BMPs;
//   photos   24 real 12-megapixel JPEG photographs (4000 x 3000);
// next to the pool's memory budget and the most estimated bytes it had in
// flight. Then the whole load of a real 50-megapixel progressive JPEG.
// Target: the hostile page under 600 MB on any core count.

#include "BenchSupport.h"
#include "pictures/DecodeEstimate.h"
#include "pictures/PictureDecoder.h"
#include "pictures/ThumbnailPrefetcher.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int PageSlots = 24;
constexpr qint64 TargetPeakMb = 600;
const QSize SlotBox(73, 47);
const QSize Claimed(8192, 8192);

// A photograph-like picture: a gradient, a few soft shapes and sensor noise,
// so that its JPEG is about as hard to decode as a real one.
QImage photo(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 90, 235));
    sky.setColorAt(1, QColor::fromHsv((seed * 37 + 160) % 360, 140, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QPen(QColor(20, 20, 20), 9));
    for (int i = 0; i < 30; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 53 + i * 29) % 360, 160, 220));
        painter.drawEllipse(QPoint((i * 977 + seed * 131) % size.width(), (i * 613 + seed * 71) % size.height()),
                            size.width() / 12, size.height() / 14);
    }
    painter.end();
    BenchSupport::AddSensorNoise(image, seed);
    return image;
}

QByteArray jpegOf(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a JPEG");
    return bytes;
}

void put16(QByteArray &out, int value)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, qint64 value)
{
    char bytes[4];
    qToLittleEndian<quint32>(quint32(value), bytes);
    out.append(bytes, 4);
}

// A small progressive JPEG whose frame header claims `Claimed` with every
// component at full resolution.
QByteArray hostileJpeg(int seed)
{
    QByteArray bytes = jpegOf(photo(QSize(16, 16), seed), true);
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        qFatal("Qt wrote a JPEG without a progressive frame header");
    qToBigEndian<quint16>(quint16(Claimed.height()), bytes.data() + sof + 5);
    qToBigEndian<quint16>(quint16(Claimed.width()), bytes.data() + sof + 7);
    for (int i = 0; i < quint8(bytes[sof + 9]); ++i)
        bytes[sof + 10 + 3 * i + 1] = char(0x11);
    return bytes;
}

// A GIF with a logical screen of `Claimed` and one 4 x 4 frame.
QByteArray hostileGif()
{
    QByteArray out("GIF89a");
    put16(out, Claimed.width());
    put16(out, Claimed.height());
    out.append(char(0x80));
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, 4);
    put16(out, 4);
    out.append(char(0));
    // LZW of sixteen zeros at a minimum code size of 2.
    out.append(QByteArray("\x02\x05\x84\x8F\xA9\xCB\x5D\x00", 8));
    out.append(';');
    return out;
}

// A 24-bit BMP header claiming `Claimed` followed by a few pixel bytes.
QByteArray hostileBmp()
{
    QByteArray out("BM");
    put32(out, 54 + 256);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, Claimed.width());
    put32(out, Claimed.height());
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    out.append(QByteArray(256, char(0x7F)));
    return out;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList pagePaths(const QString &dir, const QString &stem)
{
    QStringList paths;
    for (int i = 0; i < PageSlots; ++i)
        paths.append(QDir(dir).filePath(QStringLiteral("%1%2").arg(stem).arg(i, 2, 10, QLatin1Char('0'))));
    return paths;
}

void generate(const QString &dir)
{
    const QStringList hostile = pagePaths(dir, QStringLiteral("hostile"));
    for (int i = 0; i < PageSlots; ++i)
        write(hostile[i], i % 3 == 0 ? hostileJpeg(i) : i % 3 == 1 ? hostileGif() : hostileBmp());
    for (const QString &path : pagePaths(dir, QStringLiteral("photo"))) {
        if (!QFileInfo::exists(path))
            write(path, jpegOf(photo(QSize(4000, 3000), int(path.right(2).toInt())), false));
    }
    const QString large = QDir(dir).filePath(QStringLiteral("large50mp"));
    if (!QFileInfo::exists(large))
        write(large, jpegOf(photo(QSize(8688, 5792), 7), true));
}

// Child mode: fills one page as the program's loader does (prefetch, then
// take each in slot order) and prints the peak memory before and after, the
// pool's threads, its most bytes in flight and the slots filled.
int pageChild(const QString &dir, const QString &stem)
{
    const qint64 before = BenchSupport::StatusKb("VmHWM");
    ThumbnailPrefetcher prefetcher;
    const QStringList paths = pagePaths(dir, stem);
    prefetcher.Start(paths, SlotBox);
    int filled = 0;
    for (const QString &path : paths) {
        const std::optional<ThumbnailPrefetcher::Result> result = prefetcher.Take(path, SlotBox);
        if (result && result->picture)
            ++filled;
    }
    std::printf("%lld %lld %d %lld %d\n", static_cast<long long>(before),
                static_cast<long long>(BenchSupport::StatusKb("VmHWM")), QThread::idealThreadCount(),
                static_cast<long long>(prefetcher.PeakBytesInFlight()), filled);
    return 0;
}

// Child mode: loads one file whole and prints the peak memory and whether
// it loaded (and why not).
int wholeChild(const QString &path)
{
    QString why;
    const std::optional<Picture> picture = PictureDecoder::Decode(path, QSize(), &why);
    std::printf("%lld %d %s\n", static_cast<long long>(BenchSupport::StatusKb("VmHWM")), picture ? 1 : 0,
                picture ? "" : qPrintable(why));
    return 0;
}

QList<QByteArray> runChild(const QStringList &arguments, int cores)
{
    QProcess child;
    QStringList all = arguments;
    QString program = QCoreApplication::applicationFilePath();
    if (cores > 0) {
        all.prepend(program);
        all.prepend(QStringLiteral("0-%1").arg(cores - 1));
        all.prepend(QStringLiteral("-c"));
        program = QStringLiteral("taskset");
    }
    child.start(program, all);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("a measurement failed");
    return child.readAllStandardOutput().trimmed().split(' ');
}

void reportPage(const QString &dir, const QString &stem, const QString &title)
{
    const int all = QThread::idealThreadCount();
    QList<int> coreCounts{1, 4, 8};
    coreCounts.removeIf([all](int cores) { return cores >= all; });
    coreCounts.append(all);
    qint64 worst = 0;
    for (const int cores : coreCounts) {
        const QList<QByteArray> figures = runChild({QStringLiteral("--page"), dir, stem}, cores);
        if (figures.size() != 5)
            qFatal("a page measurement printed no figures");
        const qint64 peakKb = figures[1].toLongLong();
        worst = std::max(worst, peakKb);
        std::printf("%-8s %2d threads: peak %7.1f MB (%.1f MB at start), in flight at most %6.1f MB, "
                    "%2d of %d slots filled\n",
                    qPrintable(title), figures[2].toInt(), peakKb / 1024.0, figures[0].toLongLong() / 1024.0,
                    figures[3].toLongLong() / 1048576.0, figures[4].toInt(), PageSlots);
    }
    std::printf("%-8s worst peak %.1f MB; budget %lld MB\n", qPrintable(title), worst / 1024.0,
                static_cast<long long>(ThumbnailPrefetcher::DefaultBudgetBytes / 1048576));
    if (stem == QLatin1String("hostile"))
        std::printf("hostile page: worst peak %.1f MB (target < %lld MB): %s\n", worst / 1024.0,
                    static_cast<long long>(TargetPeakMb), worst / 1024.0 < TargetPeakMb ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--page"))
        return pageChild(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("--whole"))
        return wholeChild(args[2]);

    QTemporaryDir temporary;
    const QString dir = args.size() == 3 && args[1] == QLatin1String("--keep") ? args[2] : temporary.path();
    if (!QDir().mkpath(dir))
        qFatal("cannot create %s", qPrintable(dir));
    generate(dir);
    qint64 hostileBytes = 0;
    for (const QString &path : pagePaths(dir, QStringLiteral("hostile")))
        hostileBytes = std::max(hostileBytes, QFileInfo(path).size());
    std::printf("hostile files claim %dx%d, the largest is %lld bytes; per-file cap %lld MB\n", Claimed.width(),
                Claimed.height(), static_cast<long long>(hostileBytes),
                static_cast<long long>(DecodeEstimate::MaxWorkingBytes / 1048576));

    reportPage(dir, QStringLiteral("hostile"), QStringLiteral("hostile"));
    reportPage(dir, QStringLiteral("photo"), QStringLiteral("photos"));

    const QString large = QDir(dir).filePath(QStringLiteral("large50mp"));
    const QList<QByteArray> whole = runChild({QStringLiteral("--whole"), large}, 0);
    std::printf("a real 50-megapixel progressive JPEG (8688x5792, %.1f MB) loaded whole: %s, peak %.1f MB%s%s\n",
                QFileInfo(large).size() / 1e6, whole.value(1) == "1" ? "yes" : "NO",
                whole.value(0).toLongLong() / 1024.0, whole.size() > 2 ? "; " : "",
                whole.size() > 2 ? qPrintable(QString::fromUtf8(whole.mid(2).join(' '))) : "");
    return 0;
}
