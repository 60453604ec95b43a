// SPDX-License-Identifier: MIT
#include "sound/PulseStream.h"

#include "sound/WavSound.h"

#include <algorithm>
#include <cstdint>
#include <pulse/channelmap.h>
#include <pulse/simple.h>
#include <pulse/timeval.h>
#include <utility>

namespace {

// A short target buffer: sounds start promptly, and a null sink that was
// idle is not left rendering in two-second blocks.
constexpr int kTargetBufferMs = 50;
constexpr int kWritesPerSecond = 10;

} // namespace

PulseStream::PulseStream(std::string clientName)
    : m_clientName(std::move(clientName))
{
}

PulseStream::~PulseStream()
{
    Close();
}

bool PulseStream::Play(const WavSound &sound, const std::atomic<bool> &cancel)
{
    if (sound.frames() == 0)
        return true;
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = std::uint32_t(sound.rate);
    spec.channels = std::uint8_t(sound.channels);
    if (!pa_sample_spec_valid(&spec))
        return false;
    if (IsOpen() && !pa_sample_spec_equal(&spec, &m_spec))
        Close();
    const bool reused = IsOpen();
    if (!IsOpen() && !Open(spec))
        return false;
    if (WriteAndDrain(sound, cancel))
        return true;
    Close();
    // A kept connection may have gone stale (the server restarted): try once afresh.
    if (!reused || cancel || !Open(spec))
        return false;
    if (WriteAndDrain(sound, cancel))
        return true;
    Close();
    return false;
}

void PulseStream::Close()
{
    if (m_simple)
        pa_simple_free(m_simple);
    m_simple = nullptr;
}

bool PulseStream::Open(const pa_sample_spec &spec)
{
    pa_channel_map map;
    if (!pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_WAVEEX))
        return false;
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(kTargetBufferMs * PA_USEC_PER_MSEC, &spec));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    // A null server means the user's default: PULSE_SERVER, else client.conf.
    // The simple API cannot forbid starting a server; libpulse does so only when
    // PULSE_SERVER is unset, client.conf allows it and the user is not root.
    // The call has no timeout of its own: the caller's deadline covers it.
    m_simple =
        pa_simple_new(nullptr, m_clientName.c_str(), PA_STREAM_PLAYBACK, nullptr, "Sound", &spec, &map, &attr, &error);
    m_spec = spec;
    return m_simple != nullptr;
}

bool PulseStream::WriteAndDrain(const WavSound &sound, const std::atomic<bool> &cancel)
{
    const std::size_t step = std::size_t(std::max(1, sound.rate / kWritesPerSecond)) * std::size_t(sound.channels);
    int error = 0;
    for (std::size_t at = 0; at < sound.samples.size(); at += step) {
        if (cancel)
            return false;
        const std::size_t count = std::min(step, sound.samples.size() - at);
        if (pa_simple_write(m_simple, sound.samples.data() + at, count * sizeof(float), &error) < 0)
            return false;
    }
    return !cancel && pa_simple_drain(m_simple, &error) >= 0;
}
