// SPDX-License-Identifier: MIT
#pragma once

#include "sound/WavSound.h"

#include <QString>
#include <chrono>
#include <cstddef>

// Why a file was not decoded.
enum class WavError {
    None,
    Unreadable,  // missing, not a regular file, or no read permission
    NotWav,      // some other kind of file (AIFF, garbage, RF64 ...)
    Damaged,     // a WAV file whose header or data cannot be read, or of an unknown encoding
    Truncated,   // the data ends before its header says it does
    Unsupported, // channel count or rate outside what is played
    TooLong,     // more than the limits allow
};

// Upper bounds on what one sound may decode to.
struct WavLimits
{
    std::chrono::seconds maxDuration{600};
    std::size_t maxSamples = std::size_t(64) << 20; // 256 MB of float samples
};

struct WavDecodeResult
{
    WavSound sound;
    WavError error = WavError::None;

    bool ok() const { return error == WavError::None; }
};

// Decodes WAV files (RIFF WAVE and WAVE_FORMAT_EXTENSIBLE) of any encoding
// libsndfile reads: PCM 8/16/24/32, float, IMA and MS ADPCM, u-law, A-law ...
class WavDecoder
{
public:
    explicit WavDecoder(WavLimits limits = {});

    WavDecodeResult Decode(const QString &path) const;

private:
    WavLimits m_limits;
};
