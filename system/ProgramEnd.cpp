// SPDX-License-Identifier: MIT
#include "system/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

void ProcessEnd::End()
{
    // Every setting has already been written through on Save; _Exit skips the
    // destructors so that no window handler runs on the way out.
    std::fflush(nullptr);
    std::_Exit(0);
}
