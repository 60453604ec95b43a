// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>

// Writes a sine tone of the given length with libsndfile in any of its
// formats (SF_FORMAT_WAV | SF_FORMAT_PCM_16 ...). Returns false when
// libsndfile refuses the format or the file cannot be written.
bool WriteTone(const QString &path, int format, int channels, int rate, std::int64_t frames, double amplitude = 0.5);

// Writes the given samples (mono) as a 32-bit float WAV file.
bool WriteFloatSamples(const QString &path, const float *samples, std::int64_t count);
