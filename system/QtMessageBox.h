// SPDX-License-Identifier: MIT
#pragma once

#include "system/MessageBox.h"

// Message boxes as QMessageBox dialogs.
class QtMessageBox : public IMessageBox
{
public:
    int Show(const MessageRequest &request) override;
};
