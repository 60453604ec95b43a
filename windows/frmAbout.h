// SPDX-License-Identifier: MIT
#pragma once

#include "windows/Form.h"

#include <QPixmap>
#include <array>

class GraphicButton;
class ImageBox;
class Label;
class LinkLabel;
class PictureBox;
class QTimer;

// The about box: the program's name and version, a small animation, a
// notice, a contact line and the home page link.
class frmAbout : public Form
{
public:
    static constexpr int FrameCount = 12;

    explicit frmAbout(App &app);

    PictureBox *picIcon = nullptr;
    Label *lblTitle = nullptr;
    ImageBox *Image1 = nullptr;
    Label *lblDescription = nullptr;
    Label *Line1 = nullptr;
    Label *Label2 = nullptr;
    GraphicButton *cmdOK = nullptr;
    LinkLabel *LabHP = nullptr;
    QTimer *Timer1 = nullptr;
    // The animation pictures, numbered 1 to 12 (index 0 is picture 1).
    std::array<QPixmap, FrameCount> ImageList1;

    // What the box says; kept here together.
    static QString HomePage();
    static QString Notice();
    static QString Contact();

    // Puts picture n (1 to 12) of the animation into Image1.
    void ShowFrame(int n);
    // The number of the picture the animation is on (0 before the first tick).
    int Counter() const { return m_counter; }

    void cmdOK_Click();
    void LabHP_Click();
    void Timer1_Timer();

private:
    void createHeader();
    void createFooter();
    void wireHandlers();

    // Counts 1 to 12 and wraps; hiding the box does not reset it.
    int m_counter = 0;
};
