// SPDX-License-Identifier: MIT
#include "sound/PulseSound.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Plays WAV files and a generated warning tone through one PulsePlayer. PlaySync finds the file,
// decodes it and hands the samples to Play, giving up with false at the first step that fails.
// Beep sends the tone built once in the constructor down the same path.
WavSound MakeBeepTone()
{
    constexpr int rate = 22050;
    constexpr double seconds = 0.12;
    constexpr double hertz = 880.0;
    constexpr double fade = 0.01;
    WavSound tone;
    tone.rate = rate;
    tone.channels = 1;
    const int frames = int(rate * seconds);
    tone.samples.resize(std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // Ramps the volume over the first and last 10 ms to avoid clicks: at t = 0.005 edge is
        // 0.5, so the peak is 0.2 instead of 0.4.
        const double edge = std::min({1.0, t / fade, (seconds - t) / fade});
        tone.samples[std::size_t(i)] = float(0.4 * edge * std::sin(2.0 * std::numbers::pi * hertz * t));
    }
    return tone;
}

} // namespace

PulseSound::PulseSound(QString dataDir)
    : m_dataDir(std::move(dataDir))
    , m_beepTone(std::make_shared<const WavSound>(MakeBeepTone()))
    , m_player("Kivo")
{
}

bool PulseSound::PlaySync(const QString &nameOrPath)
{
    const QString path = ResolveSoundFile(nameOrPath, m_dataDir);
    if (path.isEmpty())
        return false;
    WavDecodeResult decoded = m_decoder.Decode(path);
    if (!decoded.ok())
        return false;
    return Play(std::make_shared<const WavSound>(std::move(decoded.sound)));
}

void PulseSound::Beep()
{
    if (Play(m_beepTone))
        return;
    // QApplication::beep needs a widget application; under a plain QCoreApplication a failed tone
    // stays silent.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

bool PulseSound::Play(std::shared_ptr<const WavSound> sound)
{
    const auto deadline = PulsePlayer::Clock::now() + sound->duration() + kDeadlineMargin;
    return m_player.Play(std::move(sound), deadline);
}
