// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// The program's nine effect sounds, synthesised: mono float samples at
// kEffectRate, peak below full scale.
constexpr int kEffectRate = 22050;
constexpr int kEffectCount = 9;

// Effect number 1 ... kEffectCount:
//  1 something taken in or handed over: a soft rising blip
//  2 something deleted: a falling noise swish
//  3 a window opened or closed: two tones
//  4 the options dialog: a two-note chime
//  5 the editor button: a click
//  6 the thumbnail source changed: a quick rising arpeggio
//  7 an ordinary step: a short tick
//  8 a warning or refusal: a low buzz
//  9 an editor started: a bright rising sweep
std::vector<float> MakeEffect(int number);
