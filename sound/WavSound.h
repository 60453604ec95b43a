// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// A decoded sound: interleaved float samples in [-1, 1].
struct WavSound
{
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;

    // Integer division drops an incomplete last frame: 7 samples in 2 channels give 3 frames.
    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
    std::chrono::microseconds duration() const
    {
        // Multiplying before dividing keeps fractions of a second: 22050 frames at a rate of 44100
        // give 500000, not 0.
        return rate > 0 ? std::chrono::microseconds(frames() * 1000000 / rate) : std::chrono::microseconds(0);
    }
};
