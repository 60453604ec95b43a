// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

// The program picker of the options dialog.
class frmSelectFile : public Form
{
public:
    explicit frmSelectFile(App &app);
};
