// SPDX-License-Identifier: MIT
#include "windows/frmSize.h"

#include "controls/CommandButton.h"
#include "controls/ImageElement.h"
#include "controls/Label.h"
#include "controls/StatusBar.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "modules/EditWindowView.h"
#include "modules/Effects.h"
#include "windows/App.h"
#include "windows/frmEdit.h"

#include <cmath>

namespace {
// Both limits are in pixels. The tooltips of Label1 and Label2 spell out the same ranges as plain
// text and have to be changed along with them.
constexpr int MaxWidth = 640;
constexpr int MaxHeight = 400;
} // namespace

frmSize::frmSize(App &app)
    : Form(app, QStringLiteral("ｲﾒｰｼﾞｻｲｽﾞ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSize"));
    Move(4695, 4350, 2505, 1020);
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->Move(120, 120, 495, 255);
    Label1->SetCaption(QStringLiteral("横幅："));
    Label1->SetToolTipText(QStringLiteral("1～640"));
    Text1 = new TextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->Move(840, 120, 615, 270);
    Text1->setAlignment(Qt::AlignRight);
    // The box is named for assistive tools by the label before it.
    Label1->setBuddy(Text1);
    Label2 = new Label(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->Move(120, 600, 495, 255);
    Label2->SetCaption(QStringLiteral("高さ："));
    Label2->SetToolTipText(QStringLiteral("1～400"));
    Text2 = new TextBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->Move(840, 600, 615, 270);
    Text2->setAlignment(Qt::AlignRight);
    Label2->setBuddy(Text2);
    ComCansel = new CommandButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ComCansel->setObjectName(QStringLiteral("ComCansel"));
    ComCansel->Move(1680, 80, 735, 340);
    ComCansel->SetToolTipText(QStringLiteral("取消し"));
    ComCansel->onClick = [this] { ComCansel_Click(); };
    ComReSize = new CommandButton(QStringLiteral("変更"), this);
    ComReSize->setObjectName(QStringLiteral("ComReSize"));
    ComReSize->Move(1680, 560, 735, 340);
    ComReSize->SetToolTipText(QStringLiteral("サイズ変更"));
    ComReSize->onClick = [this] { ComReSize_Click(); };
    InstallEventRunner();
}

// Gives the box's number as a whole number from 1 to maximum and writes it back. With a maximum of
// 640, 640.9 is floored to 640 and passes silently, 1000 becomes 640 and 0.5 becomes 1, both with
// the warning effect.
int frmSize::clampedValue(TextBox *box, int maximum)
{
    // Compared before it becomes a whole number, so that any value beyond
    // the limit, however large, is simply the limit.
    const double value = std::floor(NumberText::Val(box->Text()));
    int clamped = 0;
    if (value > maximum) {
        PlayEffect(app, Effect::Warning);
        clamped = maximum;
    } else if (value < 1) {
        PlayEffect(app, Effect::Warning);
        clamped = 1;
    } else {
        // Numbers that get here already lie within the limits, so the conversion to int cannot
        // overflow.
        clamped = int(value);
    }
    // The box then shows the size really used, also when only a fraction was dropped.
    box->SetText(NumberText::Str(clamped));
    return clamped;
}

// Out-of-range input is corrected and applied at once, without asking again. If both boxes are out
// of range, the warning is played for each.
void frmSize::ComReSize_Click()
{
    const int w = clampedValue(Text1, MaxWidth);
    const int h = clampedValue(Text2, MaxHeight);
    frmEdit &F7 = app.Edit();
    // The image is sized in twips, hence the factor, while the status panel below takes the pixel
    // values.
    F7.EDImage1->SetWidth(w * Twips::PerPixel);
    F7.EDImage1->SetHeight(h * Twips::PerPixel);
    F7.EDStatusBar1->SetPanelText(4, PixelSizeText(w, h));
    // Comes after both dimensions are set, so that the edit window is not fitted to a new width
    // with the old height.
    F7.FitToImage();
    hide();
}

// The boxes are neither clamped nor reset, so an out-of-range number stays there until
// ComReSize_Click next reads it.
void frmSize::ComCansel_Click()
{
    hide();
}
