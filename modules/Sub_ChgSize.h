#pragma once

class App;

// Lays the grid out for ImageBoxN thumbnails and sets the 12/24 switch.
void ArrangeGrid(App &app);
// True when a slot of the page on show is marked for deletion.
bool PageHasMarks(App &app);
