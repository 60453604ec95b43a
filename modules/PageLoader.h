// SPDX-License-Identifier: MIT
#pragma once

class App;

// The page loader: every action that changes what is on show ends here.

// Empties the slots of the current grid size.
void ClearSlots(App &app);
// Shows the page PageStart to PageEnd - 1 of the current source.
void PutImage(App &app);
// Re-reads the source and shows its first page.
void RefreshFiles(App &app);
