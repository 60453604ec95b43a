#pragma once

#include <QImage>
#include <QString>

class App;

// The picture window's view of slot s: the sound picture for a WAV path, else
// the file's picture; its tooltip is the slot's path.
void ShowSlot(App &app, int s);
// Shows slot FullSlot, then sizes the window and sets the counter.
void ReNewFull(App &app);
// The picture of a path for the picture window: the sound picture for a WAV
// file, nothing for the empty path or a file that can no longer be read.
QImage LoadPictureOrEmpty(App &app, const QString &path);
