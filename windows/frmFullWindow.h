// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class PictureBox;
class QScrollArea;
struct MouseArgs;

// The picture window: one entry of the page at its real size. It has no
// close box; the main window's switch or a left click on the picture
// closes it. The window never grows beyond the screen's available area; a
// larger picture keeps its real size and scrolls inside the window.
class frmFullWindow : public Form
{
public:
    explicit frmFullWindow(App &app);

    PictureBox *Picture1 = nullptr;
    // Holds Picture1 and fills the window.
    QScrollArea *Scroller = nullptr;

    void Picture1_MouseUp(const MouseArgs &args);

protected:
    // A window manager may close the window even without a close box
    // (Alt+F4). The close is taken as unchecking the main window's switch,
    // whose close path hides the window, disables the stepping buttons and
    // stores the position, so that the main window never steps with no
    // picture window.
    void closeEvent(QCloseEvent *event) override;
    // The window's Width and Height count its frame (100 × 360 twips), so
    // that "picture + frame" leaves the picture exactly the client area, up
    // to the size of the screen's available area.
    QRect geometryPx() const override;
    void applyGeometry(const QRect &px) override;
};
