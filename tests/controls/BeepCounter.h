// SPDX-License-Identifier: MIT
#pragma once

#include "sound/Sound.h"

// Sound output for tests: counts the beeps instead of sounding them.
class BeepCounter : public ISound
{
public:
    bool PlaySync(const QString &) override { return false; }
    void Beep() override { ++beeps; }

    int beeps = 0;
};
