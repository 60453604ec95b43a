// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// Starts the offscreen GUI application that text drawing needs, once.
void startFuzzApplication(int *argc, char ***argv);

// Probes the bytes and renders them small, as the program's thumbnails do.
void playMetafile(const QByteArray &bytes);

// Fixed headers that fuzz inputs are appended to as records: a placeable
// WMF of 100 x 100 units at 96 per inch, and an EMF framed 25 x 25 mm on a
// device of 4 pixels per millimetre.
QByteArray wmfHeader();
QByteArray emfHeader();
