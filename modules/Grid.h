// SPDX-License-Identifier: MIT
#pragma once

class App;

// The main window's controls laid out and switched as groups.

// Lays the grid out for ImageBoxN thumbnails and sets the 12/24 switch.
void ArrangeGrid(App &app);
// Enables or disables the main window's navigation and command controls.
void EnableMainButtons(App &app, bool enabled);
