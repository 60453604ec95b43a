// SPDX-License-Identifier: MIT
#pragma once

class App;

// Starts the external editor registered for the editor button's file (or
// the default program when no file is remembered), with the file as its
// one argument. Unsupported types and unregistered editors are warned of;
// a missing or unrunnable editor is reported and the program goes on.
void EditImage(App &app);
