// SPDX-License-Identifier: MIT
#include "WavFixture.h"

#include <QFile>
#include <cmath>
#include <numbers>
#include <sndfile.h>
#include <vector>

namespace {

// Makes small sound files for the tests with libsndfile. The two public functions each prepare a
// buffer of float samples, interleaved by channel, and pass it to one shared writer, which derives
// the frame count from the buffer size.
bool Write(const QString &path, int format, int channels, int rate, const std::vector<float> &samples)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // The close comes first in the expression so that it runs after a short write as well.
    return sf_close(file) == 0 && written;
}

} // namespace

bool WriteTone(const QString &path, int format, int channels, int rate, std::int64_t frames, double amplitude)
{
    std::vector<float> samples(std::size_t(frames) * std::size_t(channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        // At 22050 frames a second one cycle of the 440 Hz tone takes about 50 frames.
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate);
        // All channels carry the same value. In stereo, frame 3 fills samples 6 and 7.
        for (int c = 0; c < channels; ++c)
            samples[std::size_t(i * channels + c)] = float(value);
    }
    return Write(path, format, channels, rate, samples);
}

bool WriteFloatSamples(const QString &path, const float *samples, std::int64_t count)
{
    return Write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, std::vector<float>(samples, samples + count));
}
