// SPDX-License-Identifier: MIT
// bench_picture_page [--repeat N] [--keep DIR]
//
// Prints the medians of N turns (default 9; the whole decodes run in half
// of them).
// Times one page of 24 thumbnails of 12-megapixel JPEG photographs (4000 x
// 3000, quality 90) in a 73 x 47 pixel slot:
//   page   the program's path: PrefetchThumbnails of the 24 paths, then
//          LoadThumbnail of each in slot order;
//   naive  24 whole decodes, each scaled smoothly to the slot, one by one;
//   floor  libjpeg decoding each at 1/8 scale directly, spread over as many
//          threads as the prefetch pool has;
//   cold   the page through an empty thumbnail cache (decoded and stored);
//   warm   the same page again through the now filled cache.
// and the peak memory (VmHWM) of a fresh process holding a loaded page.
// The photographs are generated once per run into a temporary folder, or
// into --keep DIR (reused when already there).

#include "BenchSupport.h"
#include "QuietPlatform.h"
#include "controls/ExImage.h"
#include "files/DirListBox.h"
#include "modules/Grid.h"
#include "modules/PageLoader.h"
#include "pictures/PictureDecoder.h"
#include "pictures/QtPictureLoader.h"
#include "pictures/ThumbnailCache.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <thread>
#include <vector>

namespace {

constexpr int PageSlots = 24;
const QSize PhotoSize(4000, 3000);
const QSize SlotBox(73, 47);

// A photograph-like picture: a sky-to-ground gradient, soft lit shapes and a
// little sensor noise, so that the JPEG is as hard to decode as a real one.
QImage photo(int seed)
{
    QImage image(PhotoSize, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, PhotoSize.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 90, 235));
    sky.setColorAt(0.55, QColor::fromHsv((seed * 37 + 40) % 360, 60, 200));
    sky.setColorAt(1, QColor::fromHsv((seed * 37 + 160) % 360, 140, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        const QPointF centre(random.bounded(PhotoSize.width()), random.bounded(PhotoSize.height()));
        const double radius = 60 + random.bounded(700);
        QRadialGradient light(centre, radius);
        light.setColorAt(0, QColor::fromHsv(random.bounded(360), 80 + random.bounded(170), 255, 220));
        light.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 60, 200));
        painter.setBrush(light);
        painter.setPen(QPen(QColor(20, 20, 20, 160), 3 + random.bounded(12)));
        if (i % 3 == 0)
            painter.drawRect(QRectF(centre, QSizeF(radius * 1.6, radius)));
        else
            painter.drawEllipse(centre, radius, radius * 0.7);
    }
    painter.end();
    BenchSupport::AddSensorNoise(image, seed);
    return image;
}

QStringList photoPaths(const QString &dir)
{
    QStringList paths;
    for (int i = 0; i < PageSlots; ++i)
        paths.append(QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    return paths;
}

bool generatePhotos(const QStringList &paths)
{
    std::atomic<int> failures = 0;
    QtConcurrent::blockingMap(paths, [&failures](const QString &path) {
        if (QFileInfo::exists(path))
            return;
        const int seed = QFileInfo(path).baseName().mid(5).toInt();
        if (!photo(seed).save(path, "JPEG", 90))
            ++failures;
    });
    return failures == 0;
}

// --- the ways of filling a page -------------------------------------------

// The program itself: the main window's 24 slots filled by its page loader.
class Program
{
public:
    Program()
        : quiet(end)
        , app(quiet.platform)
    {
        app.S.ImageBoxN = 24;
        ArrangeGrid(app);
    }
    // Shows the folder's first page; a second call re-reads and reloads it.
    void Load(const QString &dir)
    {
        frmMain &F1 = app.Main();
        if (F1.Dir1->Path() == QDir::toNativeSeparators(dir))
            RefreshFiles(app);
        else
            F1.Dir1->SetPath(dir);
        if (F1.ExImage1[PageSlots - 1]->ImageWidth() != PhotoSize.width() * 15)
            qFatal("the page loader did not fill the page");
    }

private:
    ProcessEnd end;
    QuietPlatform quiet;
    App app;
};

std::vector<Picture> pageLoad(QtPictureLoader &loader, const QStringList &paths)
{
    std::vector<Picture> filled;
    filled.reserve(paths.size());
    loader.PrefetchThumbnails(paths, SlotBox);
    for (const QString &path : paths) {
        std::optional<Picture> picture = loader.LoadThumbnail(path, SlotBox);
        if (!picture)
            qFatal("cannot load %s", qPrintable(path));
        filled.push_back(std::move(*picture));
    }
    return filled;
}

std::vector<QImage> naiveLoad(const QStringList &paths)
{
    std::vector<QImage> filled;
    for (const QString &path : paths) {
        QImageReader reader(path);
        const QImage whole = reader.read();
        if (whole.isNull())
            qFatal("cannot read %s", qPrintable(path));
        filled.push_back(whole.scaled(SlotBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return filled;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

// One file through libjpeg at 1/8 scale into an RGB buffer; the sum of the
// pixels keeps the work from being optimised away.
unsigned long decodeEighth(const QByteArray &bytes)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    unsigned long sum = 0;
    std::vector<JSAMPLE> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        qFatal("libjpeg refused a photograph");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        sum += row[row.size() / 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return sum;
}

unsigned long floorLoad(const QStringList &paths, int threads)
{
    std::atomic<int> next = 0;
    std::atomic<unsigned long> sum = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < paths.size(); i = next++) {
                QFile file(paths[i]);
                if (!file.open(QIODevice::ReadOnly))
                    qFatal("cannot open %s", qPrintable(paths[i]));
                sum += decodeEighth(file.readAll());
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return sum;
}

// --- measuring -------------------------------------------------------------

template <typename Work> double timedMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

qint64 statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Child mode: a fresh process loads one page, keeps its 24 thumbnails and
// reports its peak resident memory before and after.
int pageMemory(const QString &dir)
{
    const qint64 before = statusKb("VmHWM");
    QtPictureLoader loader;
    const std::vector<Picture> filled = pageLoad(loader, photoPaths(dir));
    qint64 held = 0;
    for (const Picture &picture : filled)
        held += picture.image.sizeInBytes();
    std::printf("%lld %lld %lld\n", static_cast<long long>(before), static_cast<long long>(statusKb("VmHWM")),
                static_cast<long long>(held));
    return 0;
}

// Child mode: a fresh process starts the main window and loads one page of
// 24 slots; it reports its peak resident memory before and after.
int programMemory(const QString &dir)
{
    const qint64 before = statusKb("VmHWM");
    Program program;
    program.Load(dir);
    std::printf("%lld %lld\n", static_cast<long long>(before), static_cast<long long>(statusKb("VmHWM")));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--page-memory"))
        return pageMemory(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--program-memory"))
        return programMemory(args[2]);

    int repeat = 9;
    QString keep;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }

    QTemporaryDir temporary;
    const QString dir = keep.isEmpty() ? temporary.path() : keep;
    if (!QDir().mkpath(dir))
        qFatal("cannot create %s", qPrintable(dir));
    const QStringList paths = photoPaths(dir);
    QElapsedTimer generation;
    generation.start();
    if (!generatePhotos(paths))
        qFatal("cannot write the photographs");
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(path).size();
    const int threads = QThread::idealThreadCount();
    std::printf("%d photographs of %dx%d, %.1f MB in all, ready in %.1f s; %d threads\n", PageSlots, PhotoSize.width(),
                PhotoSize.height(), bytes / 1e6, generation.elapsed() / 1e3, threads);

    // The ways take turns, so that a change in the machine's load touches
    // them alike; the first turn warms the file cache and the threads.
    QtPictureLoader loader;
    Program program;
    std::vector<double> pageTimes;
    std::vector<double> programTimes;
    std::vector<double> naiveTimes;
    std::vector<double> floorTimes;
    std::vector<double> coldTimes;
    std::vector<double> warmTimes;
    QTemporaryDir caches;
    const int naiveRuns = std::max(1, repeat / 2);
    for (int turn = 0; turn <= repeat; ++turn) {
        const double page = timedMs([&] { pageLoad(loader, paths); });
        const double floor = timedMs([&] { floorLoad(paths, threads); });
        const double whole = timedMs([&] { program.Load(dir); });
        // Each turn starts from an empty cache of its own.
        const ThumbnailCache cache(caches.filePath(QString::number(turn)));
        const double cold = timedMs([&] {
            QtPictureLoader fresh(cache);
            pageLoad(fresh, paths);
        });
        const double warm = timedMs([&] {
            QtPictureLoader revisit(cache);
            pageLoad(revisit, paths);
        });
        if (turn == 0)
            continue;
        coldTimes.push_back(cold);
        warmTimes.push_back(warm);
        pageTimes.push_back(page);
        programTimes.push_back(whole);
        floorTimes.push_back(floor);
        if (turn <= naiveRuns)
            naiveTimes.push_back(timedMs([&] { naiveLoad(paths); }));
    }
    const double page = BenchSupport::Median(pageTimes);
    const double whole = BenchSupport::Median(programTimes);
    const double naive = BenchSupport::Median(naiveTimes);
    const double floor = BenchSupport::Median(floorTimes);
    const double cold = BenchSupport::Median(coldTimes);
    const double warm = BenchSupport::Median(warmTimes);

    std::printf("page  (prefetch + 24 thumbnails, %dx%d box): %8.1f ms\n", SlotBox.width(), SlotBox.height(), page);
    std::printf("program (the main window's page loader):     %8.1f ms\n", whole);
    std::printf("naive (24 whole decodes + smooth scale):     %8.1f ms\n", naive);
    std::printf("floor (libjpeg at 1/8, %2d threads):          %8.1f ms\n", threads, floor);
    std::printf("cold (an empty thumbnail cache, filled):     %8.1f ms\n", cold);
    std::printf("warm (the page again from the cache):        %8.1f ms\n", warm);
    std::printf("page / floor = %.2f (target <= 1.3)\n", page / floor);
    std::printf("program / floor = %.2f (target <= 1.3)\n", whole / floor);
    std::printf("naive / page = %.1f (target >= 10)\n", naive / page);
    std::printf("naive / program = %.1f (target >= 10)\n", naive / whole);
    std::printf("cold / warm = %.1f (target >= 5)\n", cold / warm);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--page-memory"), dir});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the memory measurement failed");
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 3)
        std::printf("peak memory of a fresh process holding a loaded page: %.1f MB (%.1f MB at start; "
                    "thumbnails %.0f kB)\n",
                    figures[1].toLongLong() / 1024.0, figures[0].toLongLong() / 1024.0,
                    figures[2].toLongLong() / 1024.0);
    QProcess programChild;
    programChild.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program-memory"), dir});
    if (!programChild.waitForFinished(600000) || programChild.exitCode() != 0)
        qFatal("the memory measurement of the program failed");
    const QList<QByteArray> programFigures = programChild.readAllStandardOutput().trimmed().split(' ');
    if (programFigures.size() == 2)
        std::printf("peak memory of the main window holding a loaded 24-slot page: %.1f MB (%.1f MB at start)\n",
                    programFigures[1].toLongLong() / 1024.0, programFigures[0].toLongLong() / 1024.0);
    return 0;
}
