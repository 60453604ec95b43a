#pragma once

#include "platform/MessageBox.h"

// Message boxes as QMessageBox dialogs.
class QtMessageBox : public IMessageBox
{
public:
    int Show(const MessageRequest &request) override;
};
