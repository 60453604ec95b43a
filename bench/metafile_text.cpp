// SPDX-License-Identifier: MIT
// bench_metafile_text [--repeat N] [--keep DIR]
//
// Times a page of 24 metafile thumbnails with text (12 generated pictures,
// each twice) rendered by metafile::Render into the 73 x 47 slot:
//   pool    the 24 renders spread over a QThreadPool of
//           QThread::idealThreadCount() threads, as the thumbnail pool does;
//   serial  the same 24 renders one after the other on one thread.
// for a page of WMFs and a page of EMFs. Prints the first page of the
// process (fonts not yet looked up) and the median of N pages (default 15).
// --keep DIR also writes the 12 pictures of each kind there.

#include "BenchSupport.h"
#include "TextMetafiles.h"
#include "metafile/Metafile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int PageSlots = 24;
constexpr int Pictures = 12;
const QSize SlotBox(73, 47);

struct Page
{
    QList<QByteArray> files;
    QList<QSize> sizes;
};

Page pageOf(const std::function<QByteArray(int)> &make)
{
    Page page;
    for (int slot = 0; slot < PageSlots; ++slot) {
        const QByteArray bytes = make(slot % Pictures);
        const auto info = metafile::Probe(bytes);
        page.files.append(bytes);
        page.sizes.append(info ? info->naturalPixels.scaled(SlotBox, Qt::KeepAspectRatio) : SlotBox);
    }
    return page;
}

// Milliseconds for one page; false in `complete` when a render failed.
double timePage(const Page &page, QThreadPool *pool, bool &complete)
{
    std::vector<QImage> images(PageSlots);
    QElapsedTimer timer;
    timer.start();
    for (int slot = 0; slot < PageSlots; ++slot) {
        auto render = [&page, &images, slot] { images[slot] = metafile::Render(page.files[slot], page.sizes[slot]); };
        if (pool)
            pool->start(render);
        else
            render();
    }
    if (pool)
        pool->waitForDone();
    const double ms = timer.nsecsElapsed() / 1e6;
    for (const QImage &image : images)
        complete = complete && !image.isNull();
    return ms;
}

void report(const char *name, const Page &page, QThreadPool *pool, int repeat)
{
    bool complete = true;
    const double first = timePage(page, pool, complete);
    std::vector<double> turns;
    for (int i = 0; i < repeat; ++i)
        turns.push_back(timePage(page, pool, complete));
    std::printf("%-12s %-7s first %8.2f ms   median %8.2f ms%s\n", name, pool ? "pool" : "serial", first,
                BenchSupport::Median(turns), complete ? "" : "   (some renders failed)");
}

void keep(const QString &folder, const char *suffix, const std::function<QByteArray(int)> &make)
{
    QDir().mkpath(folder);
    for (int seed = 0; seed < Pictures; ++seed) {
        QFile file(QDir(folder).filePath(QStringLiteral("text%1.%2").arg(seed, 2, 10, QLatin1Char('0')).arg(suffix)));
        if (file.open(QIODevice::WriteOnly))
            file.write(make(seed));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int repeat = BenchSupport::RepeatArgument(argc, argv, 15);
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--keep") {
            keep(QString::fromLocal8Bit(argv[i + 1]), "wmf", TextMetafiles::Wmf);
            keep(QString::fromLocal8Bit(argv[i + 1]), "emf", TextMetafiles::Emf);
        }
    }

    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    std::printf("page of %d thumbnails %dx%d, %d pool threads, %d pages\n", PageSlots, SlotBox.width(),
                SlotBox.height(), pool.maxThreadCount(), repeat);
    const Page wmf = pageOf(TextMetafiles::Wmf);
    const Page emf = pageOf(TextMetafiles::Emf);
    report("WMF text", wmf, &pool, repeat);
    report("EMF text", emf, &pool, repeat);
    report("WMF text", wmf, nullptr, repeat);
    report("EMF text", emf, nullptr, repeat);
    return 0;
}
