// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

#include <array>

class CheckBox;
class GraphicButton;
class Label;
class Slider;
class TextBox;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;

// The options dialog: on five tabs the general switches and the stepping
// wait, the editor program per file type, the file types listed, a page not
// built yet, and the erasing of all settings. It stays on top of other
// windows, is created hidden at start and afterwards only shown and hidden,
// so its controls keep their state and it reopens on the tab last shown.
class frmOption : public Form
{
public:
    static constexpr int EditorCount = 7;

    explicit frmOption(App &app);

    QTabWidget *SSTab1 = nullptr;

    // Tab 0, general switches.
    CheckBox *Check1FileName = nullptr;
    CheckBox *CheSound = nullptr;
    CheckBox *CheDBExec = nullptr;
    CheckBox *CheFileSize = nullptr;
    CheckBox *CheMainTop = nullptr;
    Label *LabWait = nullptr;
    Label *LabWaitSec = nullptr;
    Slider *SldWait = nullptr;
    GraphicButton *ComExit = nullptr;

    // Tab 1, the editors: BMP/DIB, ICO/CUR, WMF/EMF, GIF, JPG/JPEG/JIF, WAV,
    // and the program started without a file.
    Label *Label1 = nullptr;
    std::array<Label *, EditorCount> LabEdit{};
    std::array<TextBox *, EditorCount> TextEdit1{};
    GraphicButton *ComFIle = nullptr;

    // Tab 2, the file types listed.
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    CheckBox *CheBMP = nullptr;
    CheckBox *CheDIB = nullptr;
    CheckBox *CheICO = nullptr;
    CheckBox *CheCUR = nullptr;
    CheckBox *CheWMF = nullptr;
    CheckBox *CheEMF = nullptr;
    CheckBox *CheGIF = nullptr;
    CheckBox *CheJPEG = nullptr;
    CheckBox *CheJPG = nullptr;
    CheckBox *CheJIF = nullptr;
    CheckBox *CheWAV = nullptr;

    // Tab 3, the picture window's page.
    TextBox *Text2 = nullptr;

    // Tab 4, uninstalling.
    QPlainTextEdit *Text1 = nullptr;
    GraphicButton *ComDelReg = nullptr;
    GraphicButton *ComBye = nullptr;

    // The type boxes in the order of the file pattern.
    std::array<CheckBox *, 11> TypeBoxes() const;

    // The file pattern of the checked type boxes: "*.BMP;*.DIB;…".
    QString FilePatternRule() const;
    // The pattern of the types listed, in the type boxes' order.
    static QString FilePatternOf(const std::array<bool, 11> &listed);
    // The value a type box takes from its stored switch at start: a switch
    // never stored or not a number lists the type.
    static int StoredTypeBoxValue(const QString &stored);

    // A slider position as the wait label shows it: "0.3秒".
    static QString WaitText(int position);

    // Shows the dialog, modeless, above every other window.
    void ShowOnTop();

    void Form_Load();
    void Check1FileName_Click();
    void CheSound_Click();
    void CheDBExec_Click();
    void CheFileSize_Click();
    void CheMainTop_Click();
    // The click handler of each of the eleven type boxes (CheBMP_Click to
    // CheWAV_Click): their states are read at EXIT.
    void CheType_Click();
    void SldWait_Click();
    void TextEdit1_Change(int Index);
    void TextEdit1_DragDrop(int Index, QObject *Source);
    void ComFIle_Click();
    void ComDelReg_Click();
    void ComBye_Click();
    void ComExit_Click();

private:
    QWidget *addPage(const QString &caption);
    void createGeneralPage();
    void createEditorPage();
    void createTypePage();
    void createPicturePage();
    void createUninstallPage();
    void wireHandlers();
    // The steps of EXIT that store the dialog's settings.
    void storePositions();
    void storeTypeSwitches();
};
