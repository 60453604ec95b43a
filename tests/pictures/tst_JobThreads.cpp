// SPDX-License-Identifier: MIT
#include "pictures/JobThreads.h"

#include <QSemaphore>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// Counts the jobs running at once and the most there ever were.
struct Concurrency
{
    std::atomic<int> now = 0;
    std::atomic<int> most = 0;

    void enter()
    {
        // The job's own increment gives the number it counts with; a separate read of `now` could
        // already include or miss other jobs.
        const int running = ++now;
        int seen = most.load();
        // A failed exchange reloads `seen`, so the loop ends once another thread has stored as
        // much or more. With 3 running and 2 seen, a thread that stores 4 in between makes this
        // one stop and leave the 4.
        while (running > seen && !most.compare_exchange_weak(seen, running)) {
        }
    }
    void leave() { --now; }
};

} // namespace

// Every queued job runs once, on no more threads than allowed, and the
// threads are kept for the next batch.
class tst_JobThreads : public QObject
{
    Q_OBJECT

private slots:
    void runsEveryJobOnce_data();
    void runsEveryJobOnce();
    void oneThreadKeepsTheOrder();
    void laterBatchesRunOnTheSameThreads();
    void blockedJobLeavesTheOthersRunning();
    void queuedWhileRunningStaysWithinTheMaximum();
    void queuedFromManyThreads();
    void destructionRunsTheQueue();
};

void tst_JobThreads::runsEveryJobOnce_data()
{
    QTest::addColumn<int>("maxThreads");
    QTest::addColumn<int>("jobs");
    QTest::newRow("one job, one thread") << 1 << 1;
    QTest::newRow("many jobs, one thread") << 1 << 200;
    QTest::newRow("fewer jobs than threads") << 8 << 3;
    QTest::newRow("a page on 15 threads") << 15 << 24;
    QTest::newRow("many jobs, some threads") << 4 << 500;
    // Zero is raised to one thread, so the jobs still run.
    QTest::newRow("no thread asked for") << 0 << 20;
}

void tst_JobThreads::runsEveryJobOnce()
{
    QFETCH(int, maxThreads);
    QFETCH(int, jobs);
    JobThreads threads(maxThreads);
    // Sized at construction, as atomics can be neither copied nor moved; each count starts at 0.
    std::vector<std::atomic<int>> runs(static_cast<size_t>(jobs));
    Concurrency concurrency;
    std::vector<std::function<void()>> queued;
    for (int i = 0; i < jobs; ++i) {
        // `i` is captured by value because the loop has moved on by the time the job runs; the
        // rest is shared by reference.
        queued.push_back([&, i] {
            concurrency.enter();
            // The pause makes jobs overlap, so that a thread too many would show in `most`.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++runs[size_t(i)];
            concurrency.leave();
        });
    }
    threads.Queue(std::move(queued));
    // No more threads than jobs are started: 8 allowed and 3 jobs give 3, 15 allowed and 24 jobs
    // give 15.
    QCOMPARE(threads.Threads(), std::min(std::max(1, maxThreads), jobs));
    const auto allRan = [&] {
        // Waits for at least one run rather than exactly one, so that a job run twice ends the
        // wait and fails the exact comparison below.
        return std::all_of(runs.begin(), runs.end(), [](const std::atomic<int> &count) { return count > 0; });
    };
    QTRY_VERIFY(allRan());
    // A job raises its count before it calls leave(), so the last ones may still be running when
    // allRan() turns true.
    QTRY_COMPARE(threads.Busy(), 0);
    for (int i = 0; i < jobs; ++i)
        QCOMPARE(runs[size_t(i)].load(), 1);
    QVERIFY(concurrency.most <= std::max(1, maxThreads));
    QVERIFY(concurrency.most >= 1);
}

void tst_JobThreads::oneThreadKeepsTheOrder()
{
    JobThreads threads(1);
    std::mutex mutex;
    std::vector<int> order;
    for (int batch = 0; batch < 3; ++batch) {
        std::vector<std::function<void()>> queued;
        for (int i = 0; i < 10; ++i) {
            // Numbers run on across batches: job 3 of batch 2 is 23.
            queued.push_back([&, value = batch * 10 + i] {
                std::lock_guard lock(mutex);
                order.push_back(value);
            });
        }
        threads.Queue(std::move(queued));
    }
    const auto ran = [&] {
        // The worker may still be appending while the test thread polls the size.
        std::lock_guard lock(mutex);
        return order.size();
    };
    QTRY_COMPARE(ran(), size_t(30));
    std::vector<int> expected(30);
    std::iota(expected.begin(), expected.end(), 0);
    // Read without the lock: with 30 entries in, no job is left to write.
    QCOMPARE(order, expected);
}

void tst_JobThreads::laterBatchesRunOnTheSameThreads()
{
    // What a thread keeps of its own, such as Qt's font engines, is kept
    // from one page's decodes to the next.
    JobThreads threads(4);
    std::mutex mutex;
    std::vector<std::thread::id> first;
    std::vector<std::thread::id> later;
    const auto batch = [&](std::vector<std::thread::id> &ids) {
        std::atomic<int> done = 0;
        threads.Queue(std::vector<std::function<void()>>(40, [&] {
            // Keeps one quick thread from emptying the queue alone. A thread that got no job in
            // the first batch would be missing from `first` and look new later.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard lock(mutex);
            ids.push_back(std::this_thread::get_id());
            // Counted after the id is stored, so at 40 the list is complete.
            ++done;
        }));
        QTRY_COMPARE(done.load(), 40);
    };
    batch(first);
    for (int round = 0; round < 5; ++round)
        batch(later);
    for (const std::thread::id &id : later)
        QVERIFY(std::find(first.begin(), first.end(), id) != first.end());
    QCOMPARE(threads.Threads(), 4);
}

void tst_JobThreads::blockedJobLeavesTheOthersRunning()
{
    JobThreads threads(2);
    // Starts with nothing to acquire, so the first job holds its thread until the release below.
    QSemaphore release;
    std::atomic<int> done = 0;
    threads.Queue({[&] { release.acquire(); }});
    std::vector<std::function<void()>> others(20, [&] { ++done; });
    threads.Queue(std::move(others));
    // One of the two threads is held, so all twenty pass through the other.
    QTRY_COMPARE(done.load(), 20);
    QTRY_COMPARE(threads.Busy(), 1);
    // Must come before `threads` goes out of scope, as destruction waits for the jobs to finish.
    release.release();
    QTRY_COMPARE(threads.Busy(), 0);
}

void tst_JobThreads::queuedWhileRunningStaysWithinTheMaximum()
{
    // Batches queued while earlier ones still run, as when pages are turned
    // quickly, share the same maximum.
    JobThreads threads(3);
    Concurrency concurrency;
    std::atomic<int> done = 0;
    for (int batch = 0; batch < 20; ++batch) {
        std::vector<std::function<void()>> queued(5, [&] {
            concurrency.enter();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            // Left before it is counted as done, so once 100 are done no job is still inside.
            concurrency.leave();
            ++done;
        });
        threads.Queue(std::move(queued));
        // Checked after each batch, since a thread too many could be started by any of them.
        QVERIFY(threads.Threads() <= 3);
    }
    QTRY_COMPARE(done.load(), 100);
    QVERIFY(concurrency.most <= 3);
}

void tst_JobThreads::queuedFromManyThreads()
{
    JobThreads threads(4);
    std::atomic<int> done = 0;
    std::vector<std::thread> queuers;
    for (int t = 0; t < 6; ++t) {
        queuers.emplace_back([&] {
            for (int batch = 0; batch < 50; ++batch)
                threads.Queue(std::vector<std::function<void()>>(3, [&] { ++done; }));
        });
    }
    // After the joins all 300 batches are queued; what remains is to wait for their 900 jobs.
    for (std::thread &queuer : queuers)
        queuer.join();
    QTRY_COMPARE(done.load(), 6 * 50 * 3);
    QVERIFY(threads.Threads() <= 4);
}

void tst_JobThreads::destructionRunsTheQueue()
{
    // Declared outside the block, so it outlives the threads that count in it.
    std::atomic<int> done = 0;
    {
        JobThreads threads(2);
        threads.Queue(std::vector<std::function<void()>>(40, [&] {
            // Forty jobs of at least half a millisecond on two threads need 10 ms or more, so much
            // of the queue is still waiting when the block ends.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            ++done;
        }));
    }
    // Compared at once, without a retry: the destructor has to return after the last job, not
    // before.
    QCOMPARE(done.load(), 40);
}

QTEST_GUILESS_MAIN(tst_JobThreads)
#include "tst_JobThreads.moc"
