// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs queued jobs, in the order queued, on up to a given number of threads.
// The threads are started as jobs need them and kept, so what a thread keeps
// of its own (Qt's font engines, among others) serves the next batch too.
// Thread-safe; destruction waits until every queued job has run.
//
// Idle threads sleep on one word and a batch wakes them all with one call.
// A pool whose threads each sleep on their own condition is woken one thread
// at a time, and each woken thread may first be put beside the thread that
// queues, which then waits for the scheduler to move one of them: with a
// page of 24 JPEG decodes on 15 threads, the 15th decode of a QThreadPool
// began 5 to 6 ms after the queuing, here 3 ms after it.
class JobThreads
{
public:
    explicit JobThreads(int maxThreads);
    ~JobThreads();
    JobThreads(const JobThreads &) = delete;
    JobThreads &operator=(const JobThreads &) = delete;

    // Queues the jobs, starts the threads they need up to the maximum and
    // wakes the sleeping ones. Should no thread exist at all, the calling
    // thread runs the queue itself rather than leave it waiting.
    void Queue(std::vector<std::function<void()>> jobs);

    // Threads started, and those running a job now.
    int Threads() const;
    int Busy() const { return m_busy; }

private:
    void work();
    std::function<void()> take();
    void lockQueue();

    const int m_maxThreads;
    // Held only to move jobs in and out, so a waiting thread spins on it a
    // moment before it sleeps.
    std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
    // Counts batches; the idle threads wait for it to change.
    std::atomic<unsigned> m_batches = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_busy = 0;
    mutable std::mutex m_threadsMutex;
    std::vector<std::thread> m_threads;
};
