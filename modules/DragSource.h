// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;
class QObject;

// What a drop target reads of the control that an in-program drag came from.

// True for the program's own drag sources: the main window's folder and file
// lists, and the thumbnails while they are in the local drag mode.
bool IsProgramDragSource(App &app, const QObject *source);
// The source's tag: "File1" or "Dir1" for the main window's lists, empty for
// any other control.
QString SourceTag(App &app, const QObject *source);
// The folder path a list carries: the folder the main window shows, for the
// folder list and the file list alike. A source without one (a thumbnail) is
// error 438.
QString SourcePath(App &app, const QObject *source);
// The source's tooltip text: a thumbnail keeps its file's path there.
QString SourceToolTipText(const QObject *source);
