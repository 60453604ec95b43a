// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The path a save writes to, from the name the save dialog returned.
struct SaveTarget
{
    enum class Outcome {
        Cancelled, // the dialog was cancelled: nothing is written
        Invalid,   // the file name begins with "."
        Path,      // write to `path`
    };
    Outcome outcome = Outcome::Cancelled;
    QString path;
};

// The file name's extension is replaced by `extension` (".BMP", ".ICO", …):
// the name is cut at the first "." of its file-name part and the extension
// put after it; a name without "." gets the extension appended. Only the
// file-name part is looked at, so a "." in a folder name is kept.
SaveTarget TargetFor(const QString &chosen, const QString &extension);
