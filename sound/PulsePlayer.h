// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

struct WavSound;

// Plays sounds on a worker thread that keeps one connection to the sound
// server, so that the caller's wait has a deadline: a server that stops
// answering blocks the worker, never the caller beyond the deadline.
// A sound that ran out of time is cancelled; until the worker is free again
// every sound is refused at once. The worker shares its state and the sound
// it plays, so an abandoned worker outlives this object safely.
class PulsePlayer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PulsePlayer(std::string clientName, std::chrono::milliseconds idleClose = std::chrono::seconds(30));
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer &) = delete;
    PulsePlayer &operator=(const PulsePlayer &) = delete;

    // Plays the sound to its end; false when it could not be played or did
    // not end by the deadline.
    bool Play(std::shared_ptr<const WavSound> sound, Clock::time_point deadline);

private:
    struct Job;
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);
    bool StartWorker();

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};
