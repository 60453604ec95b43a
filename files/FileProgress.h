// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The progress of a file operation as the user sees it.
class IFileProgress
{
public:
    virtual ~IFileProgress() = default;
    // `done` files are handled and `current` is next (empty at the end).
    // False once the user has asked to stop.
    virtual bool Advance(int done, const QString &current) = 0;
};
