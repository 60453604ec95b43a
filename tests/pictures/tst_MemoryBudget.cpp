// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/MemoryBudget.h"
#include "pictures/PictureDecoder.h"
#include "pictures/ThumbnailPrefetcher.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace F = PictureFixtures;

// Decodes running at once never hold more than the budget, whatever the
// number of threads; one larger than the whole budget runs alone.
class tst_MemoryBudget : public QObject
{
    Q_OBJECT

private slots:
    void fitsOrWaits_data();
    void fitsOrWaits();
    void releaseLetsTheWaitingStart();
    void prefetchStaysWithinBudget_data();
    void prefetchStaysWithinBudget();
};

// Each row is checked against a budget of 100, so 60 held and 40 asked just fits, while 41 makes
// 101 and has to wait. A request above the whole budget starts only while nothing else is held:
// 500 starts at 0 held, but not at 1.
void tst_MemoryBudget::fitsOrWaits_data()
{
    QTest::addColumn<qint64>("held");
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<bool>("starts");
    QTest::newRow("fits in what is left") << qint64(60) << qint64(40) << true;
    QTest::newRow("one byte over") << qint64(60) << qint64(41) << false;
    QTest::newRow("larger than the budget, alone") << qint64(0) << qint64(500) << true;
    QTest::newRow("larger than the budget, not alone") << qint64(1) << qint64(500) << false;
    QTest::newRow("nothing asked") << qint64(100) << qint64(0) << true;
}

void tst_MemoryBudget::fitsOrWaits()
{
    QFETCH(qint64, held);
    QFETCH(qint64, asked);
    QFETCH(bool, starts);
    MemoryBudget budget(100);
    // With nothing held, no first request is made, so the asked amount meets an untouched budget.
    if (held > 0)
        QVERIFY(budget.Acquire(held, [] { return true; }));
    // The callback says when to give up: it answers false twice and true the third time. A request
    // that doesn't fit therefore ends with false instead of blocking the test forever.
    int asks = 0;
    QCOMPARE(budget.Acquire(asked, [&asks] { return ++asks > 2; }), starts);
    // A refused request must leave no trace in the peak: 60 held and 41 refused stays at 60, while
    // 60 and 40 gives 100.
    QCOMPARE(budget.Peak(), starts ? held + asked : held);
}

void tst_MemoryBudget::releaseLetsTheWaitingStart()
{
    MemoryBudget budget(100);
    QVERIFY(budget.Acquire(80, [] { return true; }));
    std::atomic<bool> started = false;
    // This callback never gives up, so only a release can end the wait: 80 held and 50 asked would
    // make 130 of 100.
    std::unique_ptr<QThread> waiter(QThread::create([&] { started = budget.Acquire(50, [] { return false; }); }));
    waiter->start();
    // A false return means the thread is still running after 100 ms, so the request is blocked.
    QVERIFY(!waiter->wait(100));
    QVERIFY(!started);
    budget.Release(80);
    QVERIFY(waiter->wait(10000));
    QVERIFY(started);
    // The 50 is counted only once the 80 is gone, so the peak stays at 80; 130 would mean both
    // were held together.
    QCOMPARE(budget.Peak(), qint64(80));
}

void tst_MemoryBudget::prefetchStaysWithinBudget_data()
{
    QTest::addColumn<int>("filesPerBudget");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("three at a time") << 3;
}

// A page of bitmaps, each estimated from its header, on a pool of at least
// four threads: all are decoded, never above the budget.
void tst_MemoryBudget::prefetchStaysWithinBudget()
{
    QFETCH(int, filesPerBudget);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QSize box(73, 47);
    QStringList paths;
    for (int i = 0; i < 24; ++i)
        paths.append(F::Write(dir.path(), QStringLiteral("p%1.bmp").arg(i), F::Bmp(QSize(300, 280 + i))));
    qint64 largest = 0;
    // The heights run from 280 to 303, so the estimates can differ. Taking the largest keeps every
    // file within the budget even at one file per budget; a file larger than the budget would be
    // let through alone and break the upper check at the end.
    for (const QString &path : paths)
        largest = std::max(largest, PictureDecoder::ThumbnailWorkingBytes(path, box));
    QVERIFY(largest > 0);

    ThumbnailPrefetcher prefetcher(largest * filesPerBudget);
    prefetcher.Start(paths, box);
    for (const QString &path : paths) {
        const std::optional<ThumbnailPrefetcher::Result> result = prefetcher.Take(path, box);
        QVERIFY(result);
        QVERIFY2(result->picture, qPrintable(result->why));
        QCOMPARE(result->picture->image.size(), PictureDecoder::FitWithin(result->picture->pixelSize, box));
    }
    // The upper bound alone would also pass if nothing were ever charged, so the peak must reach
    // at least half of the largest estimate too.
    QVERIFY(prefetcher.PeakBytesInFlight() >= largest / 2);
    QVERIFY(prefetcher.PeakBytesInFlight() <= prefetcher.BudgetBytes());
}

QTEST_MAIN(tst_MemoryBudget)
#include "tst_MemoryBudget.moc"
