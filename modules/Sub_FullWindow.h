#pragma once

class App;

// Sizes the picture window to its picture and sets the main window's counter.
void FitFullWindow(App &app);
