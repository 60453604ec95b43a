// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class DriveListBox;
class DirListBox;
class FileListBox;
class GraphicButton;
class ProgramDrag;

// The program picker of the options dialog: a drive, a folder and a file
// list of the programs in the folder. A program dragged from its file list
// onto an editor box of the options dialog is registered there. It keeps
// its folder between openings; the program does not store it.
class frmSelectFile : public Form
{
public:
    explicit frmSelectFile(App &app);

    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    GraphicButton *ComExit = nullptr;

    void Drive1_Change();
    void Dir1_Change();
    void File1_MouseDown(int button);
    void ComExit_Click();

private:
    void createControls();
    void wireHandlers();
    // The error block of Drive1_Change; false when the drive is to be tried
    // again after the user set a disk.
    bool Drive1_Change_Error(int code, int &prompts);
    // Goes back to the drive of the folder on show, keeping that folder.
    void backToShownDrive();

    ProgramDrag *m_fileDrag = nullptr;
    bool m_goingBack = false;
};
