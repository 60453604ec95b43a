// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The save-file dialog: asks the user for the path to write.
class ISaveDialog
{
public:
    virtual ~ISaveDialog() = default;
    // Opens in the folder of `proposedPath` with its file name proposed, and
    // returns the chosen path with the platform's separators; the empty text
    // when the user cancels.
    virtual QString GetSaveFileName(const QString &proposedPath) = 0;
};
