// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;

// What the picture window shows of the page on show.

// The picture window's view of slot s: the sound picture for a WAV path, else
// the file's picture; its tooltip is the slot's path.
void ShowSlot(App &app, int s);
// The picture window's view of a path: the sound picture for a WAV file,
// nothing for the empty path or a file that can no longer be read, a large
// metafile drawn in parts; its tooltip is the path.
void ShowPath(App &app, const QString &path);
// Shows slot FullSlot, then sizes the window and sets the counter.
void ReNewFull(App &app);
// Sizes the picture window to its picture and sets the main window's counter.
void FitFullWindow(App &app);
// Points an open picture window at the new first entry of a re-read source.
void SyncFullWindow(App &app);
// True when a slot of the page on show is marked for deletion.
bool PageHasMarks(App &app);
