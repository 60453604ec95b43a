// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Buttons, icons and answers of a message box, in the program's numbers.
namespace Msg {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;

constexpr int NoIcon = 0;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;

constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace Msg

struct MessageRequest
{
    QString text;
    int buttons = Msg::OKOnly;
    int icon = Msg::NoIcon;
    QString title;
};

// Shows a modal message and returns the answer (Msg::OK, Msg::Cancel, ...).
class IMessageBox
{
public:
    virtual ~IMessageBox() = default;
    virtual int Show(const MessageRequest &request) = 0;
};
