#pragma once

#include <QString>
#include <functional>

class App;

// Shared routines of every window.

// Plays an effect sound to its end unless effects are off.
void PlayEffect(App &app, const QString &name);
// 1-based position of the last path separator in the text; 0 when none.
int LastSepPos(const QString &text);
// Waits the given seconds (number text) while handling pending events.
void WaitSec(App &app, const QString &seconds);
// Enables or disables the main window's navigation and command controls.
void EnableMainButtons(App &app, bool enabled);
// True when File1 holds no entry equal to the name; else warns and is false.
bool CheckDupFile(App &app, const QString &name);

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
// reported with the handler's name, and the program keeps running.
void RunEvent(App &app, const char *handler, const std::function<void()> &body);

// The page loader.
void ClearSlots(App &app);
void PutImage(App &app);
void RefreshFiles(App &app);
// Points an open picture window at the new first entry of a re-read source.
void SyncFullWindow(App &app);
// The drag settings of the thumbnails and the two file lists.
void SetOleMode(App &app);
void SetLocalMode(App &app);

// True when the path names a WAV file (by its last four characters).
bool IsWavPath(const QString &path);
