// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Sound output. Playback is synchronous: PlaySync returns when the sound has
// ended (or at once when it cannot be played).
class ISound
{
public:
    virtual ~ISound() = default;
    // Plays a WAV file; a bare name is looked up by ResolveSoundFile.
    // Returns true when the sound was played.
    virtual bool PlaySync(const QString &nameOrPath) = 0;
    // The short warning sound of a refused action.
    virtual void Beep() = 0;
};

// Where a sound named by its bare file name lives: the program's data folder
// first, then the current folder. A name with a folder is taken as it is.
// Returns the empty text when no such file exists.
QString ResolveSoundFile(const QString &nameOrPath, const QString &dataDir);
