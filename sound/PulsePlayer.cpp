// SPDX-License-Identifier: MIT
#include "sound/PulsePlayer.h"

#include "sound/PulseStream.h"
#include "sound/WavSound.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

// How long the destructor lets a worker finish before leaving it to end alone.
constexpr std::chrono::milliseconds kStopWait{500};

} // namespace

// Hands one sound at a time from the caller to a worker thread and waits for the result until a
// deadline. Play puts a Job into pending; Run moves it to running, plays it with the mutex
// released, then stores the result and wakes the caller. Caller, worker and destructor wait on the
// same condition variable for different conditions, hence notify_all throughout.
struct PulsePlayer::Job
{
    explicit Job(std::shared_ptr<const WavSound> s)
        : sound(std::move(s))
    {
    }

    std::shared_ptr<const WavSound> sound;
    // Atomic because the stream reads it during playback without the mutex; done and played are
    // only touched under the mutex.
    std::atomic<bool> cancel{false};
    bool done = false;
    bool played = false;
};

struct PulsePlayer::Shared
{
    Shared(std::string name, std::chrono::milliseconds idle)
        : clientName(std::move(name))
        , idleClose(idle)
    {
    }

    const std::string clientName;
    // An open stream keeps the output device awake; close it after a while.
    const std::chrono::milliseconds idleClose;
    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<Job> pending;
    std::shared_ptr<Job> running;
    bool stop = false;
    bool exited = false;
};

PulsePlayer::PulsePlayer(std::string clientName, std::chrono::milliseconds idleClose)
    : m_shared(std::make_shared<Shared>(std::move(clientName), idleClose))
{
}

PulsePlayer::~PulsePlayer()
{
    if (!m_worker.joinable())
        return;
    std::unique_lock lock(m_shared->mutex);
    m_shared->stop = true;
    if (m_shared->running)
        m_shared->running->cancel = true;
    m_shared->changed.notify_all();
    // Waiting releases the mutex, which the worker needs to record its result and set exited.
    const bool exited = m_shared->changed.wait_for(lock, kStopWait, [this] { return m_shared->exited; });
    lock.unlock();
    // A worker stuck on a silent server ends by itself when the server answers
    // or the process ends; it owns everything it still touches.
    if (exited)
        m_worker.join();
    else
        m_worker.detach();
}

bool PulsePlayer::Play(std::shared_ptr<const WavSound> sound, Clock::time_point deadline)
{
    if (!sound)
        return false;
    // The thread starts with the first sound. After a failed start m_worker stays unjoinable, so
    // the next call tries again.
    if (!m_worker.joinable() && !StartWorker())
        return false;
    std::unique_lock lock(m_shared->mutex);
    if (m_shared->running || m_shared->pending)
        return false;
    const auto job = std::make_shared<Job>(std::move(sound));
    m_shared->pending = job;
    m_shared->changed.notify_all();
    if (!m_shared->changed.wait_until(lock, deadline, [&job] { return job->done; })) {
        // The worker may still hold the job, or may not have taken it yet; shared ownership keeps
        // it alive after this return. A job still pending is taken later and stops before its
        // first write.
        job->cancel = true;
        return false;
    }
    return job->played;
}

bool PulsePlayer::StartWorker()
{
    try {
        m_worker = std::thread(&PulsePlayer::Run, m_shared);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void PulsePlayer::Run(std::shared_ptr<Shared> shared)
{
    PulseStream stream(shared->clientName);
    std::unique_lock lock(shared->mutex);
    while (!shared->stop) {
        const auto ready = [&shared] { return shared->stop || shared->pending != nullptr; };
        if (!stream.IsOpen()) {
            shared->changed.wait(lock, ready);
        } else if (!shared->changed.wait_for(lock, shared->idleClose, ready)) {
            // Closing may block, so the mutex is not held meanwhile. A sound or stop that arrives
            // in between is seen when the loop tests its conditions again.
            lock.unlock();
            stream.Close();
            lock.lock();
            continue;
        }
        if (shared->stop)
            break;
        const std::shared_ptr<Job> job = std::move(shared->pending);
        shared->running = job;
        // Without this release, Play could not return at its deadline and the destructor could not
        // set cancel while the stream blocks.
        lock.unlock();
        const bool played = stream.Play(*job->sound, job->cancel);
        lock.lock();
        shared->running.reset();
        job->played = played;
        job->done = true;
        shared->changed.notify_all();
    }
    lock.unlock();
    stream.Close();
    lock.lock();
    // Set only after the stream is closed, so a destructor that sees it joins a thread with almost
    // nothing left to do.
    shared->exited = true;
    shared->changed.notify_all();
}
