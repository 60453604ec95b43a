// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>

class App;

// Message boxes, the fatal report and the top of every user event.

// A message box; the answer is also kept in Answer. An empty title gives
// the program's title.
int MsgBox(App &app, const QString &text, int buttons, int icon, const QString &title = {});
// The title of an error message: "ｴﾗ-=" and the code's number text.
QString ErrorTitle(int code);
// Reports an unexpected error of the labelled block and ends the program.
[[noreturn]] void FatalReport(App &app, const QString &label, int code);
// Ends the program at once, writing nothing.
[[noreturn]] void EndProgram(App &app);
// Runs the handler of a user event. An error that no error block caught is
// reported with the handler's name (without the fatal report's "ends the
// program"), the main window is brought back to a folder it can show, and
// the program keeps running.
void RunEvent(App &app, const char *handler, const std::function<void()> &body);
