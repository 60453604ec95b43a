// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The folder of the program's read-only data (effect sounds, help): beside
// the program as "../share/kivo" (the build tree and an installed program
// look alike), else the folder the program was installed for.
QString ResolveDataDir();
