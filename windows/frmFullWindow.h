#pragma once

#include "windows/Form.h"

class PictureBox;

// The picture window: one entry of the page at its real size.
class frmFullWindow : public Form
{
public:
    explicit frmFullWindow(App &app);

    PictureBox *Picture1 = nullptr;
};
