// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

class ListBox;
class Label;
class GraphicCheckBox;
class GraphicButton;
class QObject;
class QMimeData;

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

    // An in-program drag dropped on the list: a File1 entry or a thumbnail.
    void List1_DragDrop(QObject *Source);
    void ComDel_Click();
    void CheMyListMode_Click();
    void ComMyListExit_Click();
    // A drag of the selected entries out to other programs: the files,
    // handed over with a sound each when the target asks for them; null
    // when nothing is selected.
    QMimeData *List1_OLEStartDrag();

private:
    void createControls();
    void wireHandlers();
    // Adds a path unless an entry is exactly the same (case included); a
    // duplicate is refused with a message.
    void registerPath(const QString &path);
    bool refuseDuplicate(const QString &path);
    // The two sides of the mode switch.
    void showListPictures();
    void showFolderAgain();
};
