// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's read-only data folder (effect sounds, help) is "kivo" under a
// share folder. It is looked for first beside the program as
// "../share/kivo" (an installed program and the build tree look alike:
// bin/kivo and share/kivo), then as "kivo" under each of the data folders
// given, in order (relative ones are skipped, as XDG asks). No build or install path is compiled in, so a moved or
// unpacked installation finds its own data. Returns an empty string when no
// candidate is a folder.
QString FindDataDir(const QString &programDir, const QStringList &dataDirs);

// FindDataDir for this program: its own folder, then the generic data
// folders (XDG_DATA_HOME, then each of XDG_DATA_DIRS). When none holds the
// data, says so on the error output and returns an empty string: the program
// then runs without effect sounds and help.
QString ResolveDataDir();
