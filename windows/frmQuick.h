// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

#include <functional>

class ListBox;
class Label;
class GraphicButton;
class QObject;

// Quick Access: folders kept by hand to jump to.
class frmQuick : public Form
{
public:
    explicit frmQuick(App &app);

    ListBox *List1 = nullptr;
    Label *LabMyDir = nullptr;
    GraphicButton *ComDel = nullptr;
    GraphicButton *ComExit = nullptr;

    // An in-program drag dropped on the list: the folder the source shows.
    void List1_DragDrop(QObject *Source);
    // Goes to the folder of the entry double-clicked.
    void List1_DblClick();
    void ComDel_Click();
    void ComExit_Click();

private:
    void createControls();
    void wireHandlers();
    void registerFolder(const QObject *source);
    void List1_DragDrop_Error(int code);
    // The entry a double click opens, as its error block needs it.
    struct Opening
    {
        int row = -1;
        QString entry;
        int diskPrompts = 0;
    };
    // How the double click goes on after a failed step.
    enum class Resume { Next, Retry, Stop };
    // Runs one step of the double click through its error block; false when
    // the handler ends there.
    bool runOpeningStep(Opening &opening, const std::function<void()> &step);
    Resume List1_DblClick_Error(int code, Opening &opening);
};
