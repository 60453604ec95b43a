// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class ListBox;
class Label;
class GraphicButton;

// Quick Access: folders kept by hand to jump to.
class frmQuick : public Form
{
public:
    explicit frmQuick(App &app);

    ListBox *List1 = nullptr;
    Label *LabMyDir = nullptr;
    GraphicButton *ComDel = nullptr;
    GraphicButton *ComExit = nullptr;
};
