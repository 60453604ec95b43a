// SPDX-License-Identifier: MIT
#include "modules/SaveTarget.h"

#include "modules/Paths.h"

// Turns a dialog's answer into a path with the wanted extension, or into the reason there is none.
SaveTarget TargetFor(const QString &chosen, const QString &extension)
{
    if (chosen.isEmpty())
        return {SaveTarget::Outcome::Cancelled, {}};
    // The 1-based separator position is also the 0-based index of the name's first character:
    // "C:\a.b\pic.x.png" gives 7, the dot is found at 10, and ".BMP" makes "C:\a.b\pic.BMP".
    const int nameStart = LastSepPos(chosen);
    const qsizetype dot = chosen.indexOf(QLatin1Char('.'), nameStart);
    if (dot == nameStart)
        return {SaveTarget::Outcome::Invalid, {}};
    const QString stem = dot < 0 ? chosen : chosen.left(dot);
    return {SaveTarget::Outcome::Path, stem + extension};
}
