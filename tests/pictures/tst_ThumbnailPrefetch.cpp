// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/PictureDecoder.h"
#include "pictures/QtPictureLoader.h"
#include "pictures/ThumbnailPrefetcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace F = PictureFixtures;

namespace {

// Results are found by path and box together, so Take() has to be called with the very box given
// to Start().
const QSize Box(73, 47);

// Compares outcomes, failures included: where the direct load gave no picture, the reasons must
// match instead. The first QCOMPARE also guards the dereferences below, since it returns when only
// one side has a picture. It leaves only this helper, not the calling test.
void verifySame(const std::optional<Picture> &actual, const QString &actualWhy, const std::optional<Picture> &expected,
                const QString &expectedWhy)
{
    QCOMPARE(bool(actual), bool(expected));
    if (!expected) {
        QCOMPARE(actualWhy, expectedWhy);
        return;
    }
    QCOMPARE(actual->format, expected->format);
    QCOMPARE(actual->pixelSize, expected->pixelSize);
    QCOMPARE(actual->sizeHimetric, expected->sizeHimetric);
    QCOMPARE(actual->image, expected->image);
}

} // namespace

// Thumbnails decoded ahead on the prefetch pool are the ones a direct load
// gives; later batches replace earlier ones without leaks or deadlocks.
class tst_ThumbnailPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void prefetchedEqualsDirect_data();
    void prefetchedEqualsDirect();
    void loaderUsesPrefetch();
    void takenOnce();
    void otherBoxIsNotTaken();
    void duplicatePaths();
    void changedFileIsDecodedAgain();
    void newBatchDropsUntaken();
    void manyBatchesWithoutTaking();
    void takeFromManyThreadsWhileRestarting();
    void destroyedWhileDecoding();
    void takeDecodesWhatNoThreadHasBegun();

private:
    // Good and bad files mixed. Tests pick them by position, for example 0 for a.jpg and 5 for
    // broken.jpg, so new files belong at the end.
    QStringList m_paths;
    QStringList m_photos;
    QTemporaryDir m_dir;
};

void tst_ThumbnailPrefetch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString dir = m_dir.path();
    m_paths = {F::Write(dir, "a.jpg", F::Jpeg(QSize(800, 600))),
               F::Write(dir, "b.bmp", F::Bmp(QSize(320, 240))),
               F::Write(dir, "c.gif", F::Gif(QSize(120, 90))),
               F::Write(dir, "d.ico", F::Icon(F::IconType::Icon, {QSize(16, 16), QSize(32, 32)})),
               F::Write(dir, "e.cur", F::Icon(F::IconType::Cursor, {QSize(32, 32)})),
               F::Write(dir, "broken.jpg", QByteArray("\xFF\xD8\xFF garbage", 12)),
               F::Write(dir, "empty.bmp", QByteArray()),
               dir + "/missing.jpg",
               F::Write(dir, "portrait.jpg", F::Jpeg(QSize(300, 900))),
               F::Write(dir, "bomb.bmp", F::BmpHeaderClaiming(QSize(100000, 100000)))};
    // Every photo has its own width, from 1200 to 1200 + 8 * 23 = 1384, so a decoded picture tells
    // which file it came from.
    for (int i = 0; i < 24; ++i)
        m_photos.append(F::Write(dir, QStringLiteral("photo%1.jpg").arg(i), F::Jpeg(QSize(1200 + 8 * i, 900))));
}

void tst_ThumbnailPrefetch::prefetchedEqualsDirect_data()
{
    QTest::addColumn<int>("index");
    // Has to match the number of files in m_paths. The list is already filled here because Qt Test
    // runs initTestCase() before the data functions.
    for (int i = 0; i < 10; ++i)
        QTest::newRow(qPrintable(QFileInfo(m_paths[i]).fileName())) << i;
}

void tst_ThumbnailPrefetch::prefetchedEqualsDirect()
{
    QFETCH(int, index);
    ThumbnailPrefetcher prefetcher;
    prefetcher.Start(m_paths, Box);
    // Called right after Start(), when the decoding may not have begun. A file of the batch must
    // still give a result, and a file that cannot be decoded gives one as well, with a reason in
    // place of the picture.
    const std::optional<ThumbnailPrefetcher::Result> taken = prefetcher.Take(m_paths[index], Box);
    QVERIFY(taken);
    QString why;
    const std::optional<Picture> direct = PictureDecoder::Decode(m_paths[index], Box, &why);
    verifySame(taken->picture, taken->why, direct, why);
}

void tst_ThumbnailPrefetch::loaderUsesPrefetch()
{
    QtPictureLoader loader;
    // Never given a batch, so it decodes each file directly and serves as the yardstick.
    QtPictureLoader reference;
    loader.PrefetchThumbnails(m_paths, Box);
    for (const QString &path : m_paths) {
        QString why;
        QString expectedWhy;
        const std::optional<Picture> thumbnail = loader.LoadThumbnail(path, Box, &why);
        verifySame(thumbnail, why, reference.LoadThumbnail(path, Box, &expectedWhy), expectedWhy);
    }
}

void tst_ThumbnailPrefetch::takenOnce()
{
    ThumbnailPrefetcher prefetcher;
    prefetcher.Start(m_paths.mid(0, 3), Box);
    // Pending() counts what has not been taken, whether decoded or not; the number is therefore
    // exact straight after Start() and does not depend on timing.
    QCOMPARE(prefetcher.Pending(), 3);
    QVERIFY(prefetcher.Take(m_paths[1], Box));
    QCOMPARE(prefetcher.Pending(), 2);
    QVERIFY(!prefetcher.Take(m_paths[1], Box));
    // This file was never in the batch, which held only the first three. It gets the same empty
    // answer as one already taken.
    QVERIFY(!prefetcher.Take(m_paths[5], Box));
    QVERIFY(prefetcher.Take(m_paths[0], Box));
    QVERIFY(prefetcher.Take(m_paths[2], Box));
    QCOMPARE(prefetcher.Pending(), 0);
}

void tst_ThumbnailPrefetch::otherBoxIsNotTaken()
{
    ThumbnailPrefetcher prefetcher;
    prefetcher.Start({m_paths[0]}, Box);
    QVERIFY(!prefetcher.Take(m_paths[0], QSize(40, 40)));

    QtPictureLoader loader;
    loader.PrefetchThumbnails({m_paths[0]}, Box);
    const std::optional<Picture> thumbnail = loader.LoadThumbnail(m_paths[0], QSize(40, 40));
    QVERIFY(thumbnail);
    // The prefetched picture was made for another box, so the loader decodes afresh: 800x600 in
    // 40x40 gives 40x30.
    QCOMPARE(thumbnail->image.size(), QSize(40, 30));
}

void tst_ThumbnailPrefetch::duplicatePaths()
{
    // A list of registered files may hold the same file twice on one page.
    ThumbnailPrefetcher prefetcher;
    prefetcher.Start({m_paths[0], m_paths[1], m_paths[0]}, Box);
    const std::optional<ThumbnailPrefetcher::Result> first = prefetcher.Take(m_paths[0], Box);
    const std::optional<ThumbnailPrefetcher::Result> second = prefetcher.Take(m_paths[0], Box);
    QVERIFY(first && first->picture);
    QVERIFY(second && second->picture);
    QCOMPARE(first->picture->image, second->picture->image);
    // Each occurrence in the list can be taken once: three were started, two taken, and b.bmp is
    // left.
    QCOMPARE(prefetcher.Pending(), 1);
}

void tst_ThumbnailPrefetch::changedFileIsDecodedAgain()
{
    // A file of its own, since the ones in m_paths and m_photos are shared by all tests and must
    // stay as they are.
    const QString path = F::Write(m_dir.path(), "changing.bmp", F::Bmp(QSize(40, 30)));
    QtPictureLoader loader;
    loader.PrefetchThumbnails({path}, Box);
    QTest::qWait(200); // most likely decoded by now; the result must be right either way
    F::Write(m_dir.path(), "changing.bmp", F::Bmp(QSize(20, 10)));
    const std::optional<Picture> thumbnail = loader.LoadThumbnail(path, Box);
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->pixelSize, QSize(20, 10));

    ThumbnailPrefetcher prefetcher;
    prefetcher.Start({path}, Box);
    QTest::qWait(200);
    QVERIFY(QFile::remove(path));
    const std::optional<ThumbnailPrefetcher::Result> taken = prefetcher.Take(path, Box);
    // Both answers are right for a deleted file: no result at all, or one without a picture. A
    // picture would mean that an outdated result was handed out.
    QVERIFY(!taken || !taken->picture);
}

void tst_ThumbnailPrefetch::newBatchDropsUntaken()
{
    ThumbnailPrefetcher prefetcher;
    prefetcher.Start(m_photos, Box);
    prefetcher.Start(m_paths.mid(0, 2), Box);
    // Only the second batch counts; the 24 photos of the first are dropped at once, even those
    // still being decoded.
    QCOMPARE(prefetcher.Pending(), 2);
    QVERIFY(!prefetcher.Take(m_photos[0], Box));
    QVERIFY(prefetcher.Take(m_paths[0], Box));
    QVERIFY(prefetcher.Take(m_paths[1], Box));
}

void tst_ThumbnailPrefetch::manyBatchesWithoutTaking()
{
    // Paging quickly: each page's batch replaces the last; only the last is
    // held, and its results are still right.
    QtPictureLoader loader;
    for (int page = 0; page < 50; ++page)
        loader.PrefetchThumbnails(m_photos.mid((page * 5) % 20, 4), Box);
    // The same expression as in the loop for page 49: 245 % 20 = 5, so photos 5 to 8. The offsets
    // are 0, 5, 10 and 15, so four photos are there each time.
    const QStringList last = m_photos.mid((49 * 5) % 20, 4);
    for (const QString &path : last) {
        const std::optional<Picture> thumbnail = loader.LoadThumbnail(path, Box);
        QVERIFY(thumbnail);
        QCOMPARE(thumbnail->image.size(), PictureDecoder::FitWithin(thumbnail->pixelSize, Box));
    }
}

void tst_ThumbnailPrefetch::takeFromManyThreadsWhileRestarting()
{
    ThumbnailPrefetcher prefetcher;
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::atomic<int> taken = 0;
    std::vector<std::thread> takers;
    for (int t = 0; t < 4; ++t) {
        takers.emplace_back([&, t] {
            while (!stop) {
                // Taker t asks for photos t, t + 4, t + 8 and so on. No two threads want the same
                // photo, and together they cover all 24, so a batch can be drained completely.
                for (int i = t; i < m_photos.size(); i += 4) {
                    const std::optional<ThumbnailPrefetcher::Result> result = prefetcher.Take(m_photos[i], Box);
                    if (!result)
                        continue;
                    ++taken;
                    // The width belongs to photo i alone, so a result handed out for the wrong
                    // path is noticed. Errors are counted, not asserted, because a QVERIFY in here
                    // would return only from the lambda.
                    if (!result->picture || result->picture->pixelSize != QSize(1200 + 8 * i, 900))
                        ++wrong;
                }
            }
        });
    }
    for (int round = 0; round < 40; ++round)
        prefetcher.Start(m_photos, Box);
    // Let the takers drain the last batch.
    QTRY_COMPARE_WITH_TIMEOUT(prefetcher.Pending(), 0, 60000);
    stop = true;
    for (std::thread &taker : takers)
        taker.join();
    // Without at least one result taken, the zero errors below would prove nothing.
    QVERIFY(taken > 0);
    QCOMPARE(wrong.load(), 0);
}

void tst_ThumbnailPrefetch::destroyedWhileDecoding()
{
    // There is little to compare: the test passes if each destruction returns without hanging or
    // crashing. Rounds 1 and 3 take one photo first, the others drop the loader right after the
    // batch is queued.
    for (int round = 0; round < 5; ++round) {
        auto loader = std::make_unique<QtPictureLoader>();
        loader->PrefetchThumbnails(m_photos, Box);
        if (round % 2 == 1)
            QVERIFY(loader->LoadThumbnail(m_photos[0], Box));
        loader.reset();
    }
}

void tst_ThumbnailPrefetch::takeDecodesWhatNoThreadHasBegun()
{
#ifdef Q_OS_UNIX
    // The one decoding thread is held by a named pipe, whose opening waits
    // for a writer; the picture queued after it is decoded by its taker
    // instead of waiting behind it.
    const QString pipe = m_dir.filePath("held.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The last argument limits decoding to one thread, so the pipe at the head of the batch holds
    // up everything queued behind it.
    ThumbnailPrefetcher prefetcher(ThumbnailPrefetcher::DefaultBudgetBytes, {}, 1);
    prefetcher.Start({pipe, m_photos[3]}, Box);
    std::atomic<bool> taken = false;
    // Take() runs on a thread of its own, so that if it did wait behind the pipe, the main thread
    // could still open the pipe and end the wait.
    std::thread taker([&] {
        const std::optional<ThumbnailPrefetcher::Result> result = prefetcher.Take(m_photos[3], Box);
        taken = result && result->picture && result->picture->pixelSize == QSize(1200 + 8 * 3, 900);
    });
    // Only noted here and verified after the join: a failing QVERIFY would return at once, with
    // the pipe still blocking and the taker not joined.
    const bool takenWhileHeld = QTest::qWaitFor([&] { return taken.load(); }, 20000);
    // Lets the held thread go: the pipe opens and reads as empty.
    QFile writer(pipe);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    taker.join();
    QVERIFY(takenWhileHeld);
    const std::optional<ThumbnailPrefetcher::Result> held = prefetcher.Take(pipe, Box);
    // Once released, the pipe gives a result like any other unreadable file: present, but without
    // a picture.
    QVERIFY(held);
    QVERIFY(!held->picture);
#else
    QSKIP("needs a named pipe");
#endif
}

QTEST_GUILESS_MAIN(tst_ThumbnailPrefetch)
#include "tst_ThumbnailPrefetch.moc"
