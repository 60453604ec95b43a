// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

#include <array>

class CheckBox;

// The options dialog. Its eleven type boxes decide which files the main
// window lists.
class frmOption : public Form
{
public:
    explicit frmOption(App &app);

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

    // The type boxes in the order of the file pattern.
    std::array<CheckBox *, 11> TypeBoxes() const;

    // The file pattern of the checked type boxes: "*.BMP;*.DIB;…".
    QString FilePatternRule() const;
};
