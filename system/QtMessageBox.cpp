// SPDX-License-Identifier: MIT
#include "system/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

// Turns the plain numbers of a MessageRequest into a QMessageBox, blocks in exec until the user
// closes it and returns a Msg number. Icon and buttons are separate fields, each compared as a
// whole, so a sum such as YesNo + Question in one of them matches no case and falls to that
// switch's default.
int QtMessageBox::Show(const MessageRequest &request)
{
    // With no active window the parent is null, and the box opens as a window of its own.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setText(request.text);
    switch (request.icon) {
    case Msg::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Msg::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Msg::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Msg::Information:
        box.setIcon(QMessageBox::Information);
        break;
    // NoIcon and unknown numbers both show the text without an icon.
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (request.buttons) {
    case Msg::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Msg::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Msg::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    // OKOnly comes here together with unknown numbers, so the box has at least one button to close
    // it.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Msg::Cancel;
    case QMessageBox::Yes:
        return Msg::Yes;
    case QMessageBox::No:
        return Msg::No;
    default:
        // Closing a box without Cancel counts as its only or first answer.
        return request.buttons == Msg::OKCancel || request.buttons == Msg::YesNoCancel ? Msg::Cancel : Msg::OK;
    }
}
