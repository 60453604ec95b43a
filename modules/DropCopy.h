// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;

// Copies a dropped file with CopyNoReplace on a thread of its own while the
// user-interface thread handles pending events, so that the window repaints
// during a large copy; the main window's progress bar shows the share of
// the bytes copied. Returns when the copy has ended and throws its
// KivoError. The copy cannot be stopped once started.
void CopyDroppedFile(App &app, const QString &source, const QString &target);
