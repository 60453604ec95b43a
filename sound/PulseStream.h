// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <pulse/sample.h>
#include <string>

struct WavSound;
struct pa_simple;

// One playback connection to the sound server (PulseAudio's simple API,
// also served by PipeWire). It stays open between sounds of the same sample
// format, so that only the first sound pays for setting up the stream; a
// sound of another format or a failed write reopens it. Blocking: use it
// from one worker thread only.
class PulseStream
{
public:
    explicit PulseStream(std::string clientName);
    ~PulseStream();
    PulseStream(const PulseStream &) = delete;
    PulseStream &operator=(const PulseStream &) = delete;

    // Plays the sound to its end. Stops early, returning false, once cancel
    // is set (checked between writes of about a tenth of a second).
    bool Play(const WavSound &sound, const std::atomic<bool> &cancel);
    void Close();
    bool IsOpen() const { return m_simple != nullptr; }

private:
    bool Open(const pa_sample_spec &spec);
    bool WriteAndDrain(const WavSound &sound, const std::atomic<bool> &cancel);

    std::string m_clientName;
    pa_simple *m_simple = nullptr;
    pa_sample_spec m_spec{};
};
