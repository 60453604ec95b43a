// SPDX-License-Identifier: MIT
#pragma once

#include "sound/PulsePlayer.h"
#include "sound/Sound.h"
#include "sound/WavDecoder.h"

#include <QString>
#include <chrono>
#include <memory>

// The program's sound output: WAV files played through the user's sound
// server (PulseAudio or PipeWire). PlaySync waits for the sound to end, but
// never longer than its duration plus a short margin. With no server, no
// device, a missing file or one that is not a WAV file it returns false at
// once, silently.
class PulseSound : public ISound
{
public:
    static constexpr std::chrono::milliseconds kDeadlineMargin{2000};

    explicit PulseSound(QString dataDir);

    bool PlaySync(const QString &nameOrPath) override;
    // A short tone; the desktop's bell when no tone can be played.
    void Beep() override;

private:
    bool Play(std::shared_ptr<const WavSound> sound);

    QString m_dataDir;
    WavDecoder m_decoder;
    std::shared_ptr<const WavSound> m_beepTone;
    PulsePlayer m_player;
};
