// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class PictureBox;
struct MouseArgs;

// The picture window: one entry of the page at its real size. It has no
// close box; the main window's switch or a left click on the picture
// closes it.
class frmFullWindow : public Form
{
public:
    explicit frmFullWindow(App &app);

    PictureBox *Picture1 = nullptr;

    void Picture1_MouseUp(const MouseArgs &args);

protected:
    // The window's Width and Height count its frame (100 × 360 twips), so
    // that "picture + frame" leaves the picture exactly the client area.
    QRect geometryPx() const override;
    void applyGeometry(const QRect &px) override;
};
