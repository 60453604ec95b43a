// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class ListBox;
class Label;
class GraphicCheckBox;
class GraphicButton;

// My List: files kept by hand, and the switch that shows them as thumbnails.
class frmMyList : public Form
{
public:
    explicit frmMyList(App &app);

    ListBox *List1 = nullptr;
    Label *LabMyList = nullptr;
    GraphicCheckBox *CheMyListMode = nullptr;
    GraphicButton *ComDel = nullptr;
    GraphicButton *ComMyListExit = nullptr;
};
