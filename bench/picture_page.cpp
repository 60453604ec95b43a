// SPDX-License-Identifier: MIT
// bench_picture_page [--type T] [--repeat N] [--keep DIR] [--generate-only]
//
// Times one page of 24 thumbnails in a 73 x 47 pixel slot, for pictures of
// type T: jpeg (photographs, quality 90), bmp24, bmp8 (256 colours), rle8
// (256 colours, RLE8-compressed) or gif (256 colours), all 4000 x 3000 and
// photograph-like, or wmf or emf (pages of text in several fonts); `all`
// runs each in turn (the default is jpeg). For each
// type it prints the medians of N turns (default 9; the whole decodes run in
// half of them):
//   page     the program's path: PrefetchThumbnails of the 24 paths, then
//            LoadThumbnail of each in slot order;
//   program  the main window's page loader filling its 24 slots;
//   naive    24 whole decodes, each scaled smoothly to the slot, one by one
//            (Qt's readers; for metafiles, which Qt cannot read, the
//            program's own whole load);
//   floor    where there is one: for JPEG libjpeg decoding each at 1/8 scale,
//            for uncompressed bitmaps each mapped into memory and averaged in
//            plain boxes into its thumbnail; spread over as many threads as
//            the prefetch pool has. The page and the floor run back to back,
//            first one then the other first, and page / floor is the median
//            of each turn's ratio, so a change of the machine's load between
//            turns touches both sides of a ratio alike (the ratio of the
//            medians is printed beside it);
//   cold     the page through an empty thumbnail cache (decoded and stored);
//   warm     the same page again through the now filled cache;
// and the peak memory (VmHWM) of a fresh process holding a loaded page, and
// of a fresh main window holding its loaded page. A table of every type run
// ends the report.
// The files are generated into a temporary folder, or into --keep DIR (one
// folder per type, reused when already there); --generate-only writes them
// and stops.

#include "BenchSupport.h"
#include "PageFiles.h"
#include "PageFloors.h"
#include "QuietPlatform.h"
#include "controls/ExImage.h"
#include "files/DirListBox.h"
#include "modules/Grid.h"
#include "modules/PageLoader.h"
#include "pictures/QtPictureLoader.h"
#include "pictures/ThumbnailCache.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using PageFiles::Kind;

const QSize SlotBox(73, 47);

// --- the ways of filling a page -------------------------------------------

// The program itself: the main window's 24 slots filled by its page loader.
class Program
{
public:
    Program()
        : quiet(end)
        , app(quiet.platform)
    {
        app.S.ImageBoxN = PageFiles::Slots;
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
        if (F1.ExImage1[PageFiles::Slots - 1]->ImageWidth() <= 0)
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

// What a plain viewer does: each file decoded whole, then the picture
// scaled smoothly to the slot. Qt reads the raster kinds; metafiles, which
// it cannot read, go through the program's whole load.
std::vector<QImage> naiveLoad(Kind kind, const QStringList &paths)
{
    std::vector<QImage> filled;
    QtPictureLoader loader;
    for (const QString &path : paths) {
        QImage whole;
        if (PageFiles::IsMetafile(kind)) {
            if (std::optional<Picture> picture = loader.Load(path))
                whole = picture->image;
        } else {
            whole = QImageReader(path).read();
        }
        if (whole.isNull())
            qFatal("cannot read %s", qPrintable(path));
        filled.push_back(whole.scaled(SlotBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return filled;
}

bool hasFloor(Kind kind)
{
    return kind == Kind::Jpeg || kind == Kind::Bmp24 || kind == Kind::Bmp8;
}

QString floorName(Kind kind)
{
    return kind == Kind::Jpeg ? QStringLiteral("libjpeg at 1/8") : QStringLiteral("mapped, box average");
}

unsigned long floorLoad(Kind kind, const QStringList &paths, int threads)
{
    if (kind == Kind::Jpeg)
        return PageFloors::JpegEighths(paths, threads);
    return PageFloors::BitmapBoxes(paths, SlotBox, threads);
}

// --- measuring -------------------------------------------------------------

template <typename Work> double timedMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Child mode: a fresh process loads one page, keeps its 24 thumbnails and
// reports its peak resident memory before and after.
int pageMemory(const QString &root, Kind kind)
{
    const qint64 before = BenchSupport::StatusKb("VmHWM");
    QtPictureLoader loader;
    const std::vector<Picture> filled = pageLoad(loader, PageFiles::Paths(root, kind));
    qint64 held = 0;
    for (const Picture &picture : filled)
        held += picture.image.sizeInBytes();
    std::printf("%lld %lld %lld\n", static_cast<long long>(before),
                static_cast<long long>(BenchSupport::StatusKb("VmHWM")), static_cast<long long>(held));
    return 0;
}

// Child mode: a fresh process starts the main window and loads one page of
// 24 slots; it reports its peak resident memory before and after.
int programMemory(const QString &root, Kind kind)
{
    const qint64 before = BenchSupport::StatusKb("VmHWM");
    Program program;
    program.Load(PageFiles::Folder(root, kind));
    std::printf("%lld %lld\n", static_cast<long long>(before), static_cast<long long>(BenchSupport::StatusKb("VmHWM")));
    return 0;
}

// The figures a child process in one of the modes above prints.
QList<QByteArray> childFigures(const QString &mode, const QString &root, Kind kind)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, root, PageFiles::Name(kind)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("the memory measurement (%s) failed", qPrintable(mode));
    return child.readAllStandardOutput().trimmed().split(' ');
}

struct Figures
{
    Kind kind;
    double page = 0;
    double program = 0;
    double naive = 0;
    double floor = -1; // none
    // The medians of the turns' ratios to their floor.
    double pageFloor = -1;
    double programFloor = -1;
    double cold = 0;
    double warm = 0;
    double peakMb = 0;
    double programPeakMb = 0;
};

// The turns of one type. The ways take turns, so that a change in the
// machine's load touches them alike; the first turn warms the file cache and
// the threads.
Figures measure(Kind kind, const QString &root, int repeat, Program &program, int threads)
{
    const QStringList paths = PageFiles::Paths(root, kind);
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(path).size();
    std::printf("\n== %s: %d %s, %.1f MB in all\n", qPrintable(PageFiles::Name(kind)), PageFiles::Slots,
                qPrintable(PageFiles::Description(kind)), bytes / 1e6);
    std::fflush(stdout);

    QtPictureLoader loader;
    std::vector<double> pageTimes;
    std::vector<double> programTimes;
    std::vector<double> naiveTimes;
    std::vector<double> floorTimes;
    // Each turn's page and program over the floor of the same turn: the
    // machine's load, which changes between turns, touches both alike.
    std::vector<double> pageFloorRatios;
    std::vector<double> programFloorRatios;
    std::vector<double> coldTimes;
    std::vector<double> warmTimes;
    QTemporaryDir caches;
    const int naiveRuns = std::max(1, repeat / 2);
    for (int turn = 0; turn <= repeat; ++turn) {
        // The page and its floor run one after the other, in turns of order,
        // so that neither always runs first after the quieter steps.
        double page = 0;
        double floor = -1;
        const auto timePage = [&] { page = timedMs([&] { pageLoad(loader, paths); }); };
        const auto timeFloor = [&] {
            if (hasFloor(kind))
                floor = timedMs([&] { floorLoad(kind, paths, threads); });
        };
        if (turn % 2 == 0) {
            timePage();
            timeFloor();
        } else {
            timeFloor();
            timePage();
        }
        const double whole = timedMs([&] { program.Load(PageFiles::Folder(root, kind)); });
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
        pageFloorRatios.push_back(page / floor);
        programFloorRatios.push_back(whole / floor);
        if (turn <= naiveRuns)
            naiveTimes.push_back(timedMs([&] { naiveLoad(kind, paths); }));
    }
    Figures figures{kind};
    figures.page = BenchSupport::Median(pageTimes);
    figures.program = BenchSupport::Median(programTimes);
    figures.naive = BenchSupport::Median(naiveTimes);
    figures.floor = BenchSupport::Median(floorTimes);
    figures.pageFloor = BenchSupport::Median(pageFloorRatios);
    figures.programFloor = BenchSupport::Median(programFloorRatios);
    figures.cold = BenchSupport::Median(coldTimes);
    figures.warm = BenchSupport::Median(warmTimes);

    const auto line = [](const QString &label, double ms) {
        std::printf("%-45s %8.1f ms\n", qPrintable(label + QLatin1Char(':')), ms);
    };
    line(QStringLiteral("page (prefetch + 24 thumbnails, %1x%2 box)").arg(SlotBox.width()).arg(SlotBox.height()),
         figures.page);
    line(QStringLiteral("program (the main window's page loader)"), figures.program);
    line(QStringLiteral("naive (24 whole decodes + smooth scale)"), figures.naive);
    if (hasFloor(kind))
        line(QStringLiteral("floor (%1, %2 threads)").arg(floorName(kind)).arg(threads), figures.floor);
    line(QStringLiteral("cold (an empty thumbnail cache, filled)"), figures.cold);
    line(QStringLiteral("warm (the page again from the cache)"), figures.warm);
    if (hasFloor(kind)) {
        std::printf("page / floor = %.2f (median of the turns' ratios; %.2f of the medians)\n", figures.pageFloor,
                    figures.page / figures.floor);
        std::printf("program / floor = %.2f (median of the turns' ratios; %.2f of the medians)\n", figures.programFloor,
                    figures.program / figures.floor);
    }
    std::printf("naive / page = %.1f\n", figures.naive / figures.page);
    std::printf("naive / program = %.1f\n", figures.naive / figures.program);
    std::printf("cold / warm = %.1f\n", figures.cold / figures.warm);

    const QList<QByteArray> page = childFigures(QStringLiteral("--page-memory"), root, kind);
    if (page.size() == 3) {
        figures.peakMb = page[1].toLongLong() / 1024.0;
        std::printf("peak memory of a fresh process holding a loaded page: %.1f MB (%.1f MB at start; "
                    "thumbnails %.0f kB)\n",
                    figures.peakMb, page[0].toLongLong() / 1024.0, page[2].toLongLong() / 1024.0);
    }
    const QList<QByteArray> window = childFigures(QStringLiteral("--program-memory"), root, kind);
    if (window.size() == 2) {
        figures.programPeakMb = window[1].toLongLong() / 1024.0;
        std::printf("peak memory of the main window holding a loaded 24-slot page: %.1f MB (%.1f MB at start)\n",
                    figures.programPeakMb, window[0].toLongLong() / 1024.0);
    }
    std::fflush(stdout);
    return figures;
}

// One line per type, in columns a script can read: a floor that does not
// exist is "-".
void printTable(const std::vector<Figures> &all)
{
    std::printf("\n%-6s %9s %9s %10s %10s %9s %8s %9s %9s %9s\n", "type", "page ms", "floor ms", "page/floor",
                "program ms", "naive ms", "peak MB", "cold ms", "warm ms", "cold/warm");
    for (const Figures &figures : all) {
        const QByteArray floor = figures.floor < 0 ? QByteArray("-") : QByteArray::number(figures.floor, 'f', 1);
        const QByteArray ratio = figures.floor < 0 ? QByteArray("-") : QByteArray::number(figures.pageFloor, 'f', 2);
        std::printf("%-6s %9.1f %9s %10s %10.1f %9.1f %8.1f %9.1f %9.1f %9.1f\n",
                    qPrintable(PageFiles::Name(figures.kind)), figures.page, floor.constData(), ratio.constData(),
                    figures.program, figures.naive, figures.peakMb, figures.cold, figures.warm,
                    figures.cold / figures.warm);
    }
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: bench_picture_page [--type jpeg|bmp24|bmp8|rle8|gif|wmf|emf|all] [--repeat N] "
                         "[--keep DIR] [--generate-only]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 &&
        (args[1] == QLatin1String("--page-memory") || args[1] == QLatin1String("--program-memory"))) {
        const std::optional<Kind> kind = PageFiles::FromName(args[3]);
        if (!kind)
            usage();
        return args[1] == QLatin1String("--page-memory") ? pageMemory(args[2], *kind) : programMemory(args[2], *kind);
    }

    int repeat = 9;
    QString keep;
    QList<Kind> kinds = {Kind::Jpeg};
    bool generateOnly = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--generate-only")) {
            generateOnly = true;
            continue;
        }
        if (i + 1 >= args.size())
            usage();
        const QString value = args[++i];
        if (args[i - 1] == QLatin1String("--repeat")) {
            repeat = std::max(1, value.toInt());
        } else if (args[i - 1] == QLatin1String("--keep")) {
            keep = value;
        } else if (args[i - 1] == QLatin1String("--type")) {
            if (value == QLatin1String("all")) {
                kinds = PageFiles::AllKinds();
            } else if (const std::optional<Kind> kind = PageFiles::FromName(value)) {
                kinds = {*kind};
            } else {
                usage();
            }
        } else {
            usage();
        }
    }

    QTemporaryDir temporary;
    const QString root = keep.isEmpty() ? temporary.path() : QFileInfo(keep).absoluteFilePath();
    if (!QDir().mkpath(root))
        qFatal("cannot create %s", qPrintable(root));
    QElapsedTimer generation;
    generation.start();
    if (!PageFiles::Generate(root, kinds))
        qFatal("cannot write the pictures");
    const int threads = QThread::idealThreadCount();
    QStringList names;
    for (const Kind kind : kinds)
        names.append(PageFiles::Name(kind));
    std::printf("%d files of each of %s ready in %.1f s in %s; %d threads\n", PageFiles::Slots,
                qPrintable(names.join(QLatin1Char(' '))), generation.elapsed() / 1e3, qPrintable(root), threads);
    std::fflush(stdout);
    if (generateOnly)
        return 0;

    Program program;
    std::vector<Figures> all;
    for (const Kind kind : kinds)
        all.push_back(measure(kind, root, repeat, program, threads));
    printTable(all);
    return 0;
}
