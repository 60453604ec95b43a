// SPDX-License-Identifier: MIT
#include "pictures/JobThreads.h"

#include <algorithm>
#include <system_error>

namespace {

// Tries on a held queue lock before sleeping on it: the lock is held for a
// few moves, so a thread woken with the others seldom needs to sleep again.
constexpr int QueueLockTries = 2000;

} // namespace

JobThreads::JobThreads(int maxThreads)
    : m_maxThreads(std::max(1, maxThreads))
{
}

JobThreads::~JobThreads()
{
    // The threads run the queue dry before they look at the stop.
    m_stopping = true;
    ++m_batches;
    m_batches.notify_all();
    std::lock_guard threadsLock(m_threadsMutex);
    for (std::thread &thread : m_threads)
        thread.join();
}

void JobThreads::Queue(std::vector<std::function<void()>> jobs)
{
    if (jobs.empty())
        return;
    const size_t count = jobs.size();
    {
        lockQueue();
        std::lock_guard lock(m_queueMutex, std::adopt_lock);
        for (std::function<void()> &job : jobs)
            m_queue.push_back(std::move(job));
    }
    bool noThread = false;
    {
        std::lock_guard threadsLock(m_threadsMutex);
        const size_t wanted = std::min(size_t(m_maxThreads), count);
        try {
            while (m_threads.size() < wanted)
                m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // Fewer threads then; the queue waits for those there are.
        }
        noThread = m_threads.empty();
    }
    ++m_batches;
    if (count == 1)
        m_batches.notify_one();
    else
        m_batches.notify_all();
    if (noThread) {
        while (std::function<void()> job = take())
            job();
    }
}

int JobThreads::Threads() const
{
    std::lock_guard threadsLock(m_threadsMutex);
    return int(m_threads.size());
}

void JobThreads::lockQueue()
{
    for (int i = 0; i < QueueLockTries; ++i) {
        if (m_queueMutex.try_lock())
            return;
    }
    m_queueMutex.lock();
}

std::function<void()> JobThreads::take()
{
    lockQueue();
    std::lock_guard lock(m_queueMutex, std::adopt_lock);
    if (m_queue.empty())
        return {};
    std::function<void()> job = std::move(m_queue.front());
    m_queue.pop_front();
    return job;
}

void JobThreads::work()
{
    for (;;) {
        // Read before looking at the queue, so that a batch queued after
        // the look changes it and the wait returns at once.
        const unsigned seen = m_batches.load();
        if (std::function<void()> job = take()) {
            ++m_busy;
            job();
            --m_busy;
            continue;
        }
        if (m_stopping)
            return;
        m_batches.wait(seen);
    }
}
