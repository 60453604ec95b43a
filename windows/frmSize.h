// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class CommandButton;
class Label;
class TextBox;

// The resize dialog: the size in pixels at which the edit window shows its
// picture. The picture itself keeps its own size. The dialog is only hidden,
// so its boxes keep what was typed.
class frmSize : public Form
{
public:
    explicit frmSize(App &app);

    Label *Label1 = nullptr;
    TextBox *Text1 = nullptr;
    Label *Label2 = nullptr;
    TextBox *Text2 = nullptr;
    CommandButton *ComCansel = nullptr;
    CommandButton *ComReSize = nullptr;

    void ComReSize_Click();
    void ComCansel_Click();

private:
    int clampedValue(TextBox *box, int maximum);
};
