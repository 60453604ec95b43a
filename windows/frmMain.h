// SPDX-License-Identifier: MIT
#pragma once

#include "controls/GraphicButton.h"
#include "system/CommandLine.h"
#include "windows/Form.h"

#include <array>

class DriveListBox;
class DirListBox;
class FileListBox;
class ExImage;
class TextBox;
class Label;
class GraphicCheckBox;
class ImageBox;
class ProgressBar;
class ProgramDrag;
class ListBox;
class QMimeData;

// The main window: drive, folder and file lists on the left, a page of 12
// or 24 thumbnails with name boxes on the right, the command band below.
class frmMain : public Form
{
public:
    static constexpr int SlotCount = 24;

    explicit frmMain(App &app);
    ~frmMain() override;

    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    std::array<ExImage *, SlotCount> ExImage1{};
    std::array<TextBox *, SlotCount> ImageName{};
    Label *lblFileMax = nullptr;
    Label *lblFileLength = nullptr;
    Label *Label2 = nullptr;
    Label *LabPage = nullptr;
    Label *LabFIleNo = nullptr;
    GraphicButton *ComHelp = nullptr;
    GraphicButton *ComPrint = nullptr;
    GraphicButton *ComDelete = nullptr;
    GraphicCheckBox *CheDir = nullptr;
    GraphicButton *ComShell = nullptr;
    GraphicButton *ComReDo = nullptr;
    GraphicButton *ComLeftB = nullptr;
    GraphicButton *ComRightB = nullptr;
    ImageBox *ImaTlKivo = nullptr;
    GraphicButton *ComStop = nullptr;
    GraphicButton *ComExit = nullptr;
    GraphicButton *ComSet = nullptr;
    GraphicCheckBox *CheSize = nullptr;
    GraphicCheckBox *CheMyList = nullptr;
    GraphicCheckBox *CheMode = nullptr;
    GraphicCheckBox *PutFullWindow = nullptr;
    GraphicButton *ComHome = nullptr;
    GraphicButton *ComBack = nullptr;
    GraphicButton *ComNext = nullptr;
    GraphicButton *ComTop = nullptr;
    ProgressBar *ProgressBar1 = nullptr;

    // The help book's contents page that F1 and the help button open, in
    // the data folder.
    QString HelpFile;

    // Start-up and exit.
    void Form_Load();
    // What the command line asks to open; set before Form_Load, which then
    // leaves the stored folder alone.
    void SetStartTarget(const StartTarget &target) { m_start = target; }
    // Opens a folder as the current folder, or a file's folder at the page
    // holding it with the picture window showing it: after Form_Load, and
    // for the paths a later start hands over.
    void OpenStartTarget(const StartTarget &target);
    void ComExit_Click();
    void Form_QueryUnload();

    // Folder navigation and paging.
    void Drive1_Change();
    void Dir1_Change();
    void ComReDo_Click();
    void Dir1_MouseDown(int button);
    void File1_MouseDown(int button);
    void ComRightB_Click();
    void ComLeftB_Click();

    // The 12/24 switch.
    void CheSize_MouseUp(const MouseArgs &args);

    // The picture window, marking and stepping.
    void PutFullWindow_Click();
    void ExImage1_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ComNext_MouseDown(const MouseArgs &args);
    void ComBack_MouseDown(const MouseArgs &args);
    void ComHome_Click();
    void ComTop_Click();
    void ComStop_Click();

    // Renaming in the name boxes and deleting the marked files.
    void ImageName_Change(int Index);
    void ComDelete_MouseDown(const MouseArgs &args);
    // Help, the about box and printing.
    void ComHelp_MouseDown(const MouseArgs &args);
    void ComPrint_Click();
    // The editor button: a file dropped on it is remembered, a click starts
    // its editor, a right click forgets it.
    void ComShell_DragDrop(QObject *Source);
    void ComShell_MouseDown(const MouseArgs &args);
    void ComShell_Click();

    // The options dialog.
    void ComSet_Click();

    // Drag and drop with other programs, and the drag modes. A drop hands
    // over the full paths in the order dropped; a drag out asks for the
    // data it offers (null: nothing to offer).
    void File1_OLEDragDrop(const QStringList &Data);
    void Dir1_OLEDragDrop(const QStringList &Data);
    QMimeData *File1_OLEStartDrag();
    QMimeData *ImageName_OLEStartDrag(int Index);
    void CheMode_Click();
    // The switches of My List and Quick Access.
    void CheMyList_Click();
    void CheDir_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Page Up/Page Down and Home/End turn pages, the arrow keys move between
    // the thumbnails; only keys the focused control leaves unused get here.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createLists();
    void createSlots();
    void createCommandBand();
    void wireHandlers();
    // Runs one start-up step; a failure goes to the start-up's error block,
    // which then goes on with the next step.
    void loadStep(const std::function<void()> &step);
    void Form_Load_Error(int code);
    // The steps of the start-up, in the order it takes them.
    void refuseSecondInstance();
    void showStartFile(const QString &fileName);
    void loadGridSize();
    void loadEditorsAndTypeSwitches();
    void putTypeSwitchesIntoOptions();
    void applyFilePattern();
    void restoreFolder();
    void loadMyList();
    void loadQuickAccess();
    // Adds a stored entry of a registered list, unless it is empty.
    void addStoredEntry(ListBox &list, const QString &key);
    void loadSlideShowWait();
    void loadFileNameCls();
    void restorePosition();
    void restoreGrid();
    void loadTopmost();
    // A stored whole number, 0 when absent or out of range.
    int storedInt(const QString &key) const;
    // The steps of the exit: a registered list as its count and one key per
    // entry, and the position of every window.
    void storeSettings();
    void storeList(const ListBox &list, const QString &countKey, const QString &entryPrefix);
    void storeWindowPositions();
    // The fallback of a folder that cannot be shown (75 or 76): a warning,
    // then the process's current folder. False for any other code.
    bool showCurrentFolderAfter(int code);
    // Loads the page that a page turn has set, unless it is the page on show,
    // and points an open picture window at its first entry unless a
    // stepping command turns the page itself.
    void loadTurnedPage(bool steppingFlag);
    ProgramDrag *m_dirDrag = nullptr;
    ProgramDrag *m_fileDrag = nullptr;
    StartTarget m_start;
    void PutFullWindow_Click_Body();
    // Plays a WAV slot synchronously, else the click sound.
    void playSlot(int Index);
    void stepForward();
    void stepBack();
    // F1 and the help and print buttons.
    void wireHelpAndPrint();
    void showHelpContents();
    void showAbout();
    int askToPrint();
    void printClientArea();
    void ComPrint_Click_Error(int code);
    // The editor button's handlers and its drop target, and what it shows.
    void wireEditorButton();
    bool acceptsShellDrop(const QObject *source) const;
    void showShellFile();
    void forgetShellFile();
    void wireRegisteredLists();
    // The filling of the options dialog from the shared state.
    void fillOptionEditors();
    void fillOptionSwitches();
    void fillOptionTypeBoxes();
    void fillOptionWait();
    // The drop targets, the drags out and the mode switch; one dropped item
    // checked and copied into the folder shown.
    void wireDrops();
    void takeDroppedFile(const QString &item);
    // The keys: the first or the last page, as a page button turns it; the
    // thumbnail that has the focus (-1: none); the focus moved to the
    // neighbouring thumbnail in the grid.
    void turnToEndPage(bool last);
    int focusedSlot() const;
    void moveThumbnailFocus(int key);
};
