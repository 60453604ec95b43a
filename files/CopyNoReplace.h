// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Told how far a copy has come: the bytes written so far and the length of
// the source. Called on the thread that copies.
using CopyProgress = std::function<void(qint64 copied, qint64 total)>;

// Copies a file to a new path and never replaces a file already there. The
// bytes go to a temporary file in the target's folder, which then takes the
// target name with RenameNoReplace, so a copy that fails or is interrupted
// part way (a full disk, a read error, an exception from `progress`) leaves
// nothing under the target name and removes its temporary file. The copy
// keeps the source's modification time and permission bits, as a desktop
// copy does.
//
// Fails with KivoError: the target is the source itself 70; a file under
// the target name 58 (it stays as it was); a missing source 53; a missing
// target folder 76; a malformed path 75; anything else the code
// errorCodeFromErrno gives (a full disk 61).
void CopyNoReplace(const QString &source, const QString &target, const CopyProgress &progress = {});
