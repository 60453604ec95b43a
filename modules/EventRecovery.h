// SPDX-License-Identifier: MIT
#pragma once

class App;

// Brings the main window back to a state it can work from after an error
// that no error block took: a folder on show that can no longer be listed
// (deleted, or no longer readable) gives way to the fallback folder of the
// start-up, the process's current folder, else the root of its drive.
void RecoverMainWindow(App &app);
