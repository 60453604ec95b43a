// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;

// Path and file-name routines.

// 1-based position of the last path separator in the text; 0 when none.
int LastSepPos(const QString &text);
// True when the path names a WAV file (by its last four characters).
bool IsWavPath(const QString &path);
// True when File1 holds no entry equal to the name; else warns and is false.
bool CheckDupFile(App &app, const QString &name);
// The duplicate warning of CheckDupFile for the name.
void WarnDupFile(App &app, const QString &name);
