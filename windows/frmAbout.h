// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class Label;

// The about box with the home page link.
class frmAbout : public Form
{
public:
    explicit frmAbout(App &app);

    Label *LabHP = nullptr;

    // The address of the maker's home page.
    static QString HomePage();
};
