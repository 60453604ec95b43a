// SPDX-License-Identifier: MIT
// frmMain: the picture window's switch, thumbnail clicks, stepping and the
// slide show.
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/PageLoader.h"
#include "modules/Paths.h"
#include "modules/PictureWindowView.h"
#include "modules/WindowPositions.h"
#include "sound/Sound.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"

#include <QScopedValueRollback>

// Opens and closes the picture window and walks it through the entries. FullIndex counts through
// the whole list and FullSlot within the page on show, so a step has to change both. When a step
// crosses a page edge it calls the paging buttons' own handlers, then finishes with ReNewFull.
// Slide shows are loops inside the mouse handlers; they end at the list's edge or once StopRequest
// is found set after a wait.
void frmMain::PutFullWindow_Click()
{
    try {
        PutFullWindow_Click_Body();
    } catch (const KivoError &e) {
        PlayEffect(app, Effect::Warning);
        if (e.code() != ErrCode::CannotSizeWindow)
            FatalReport(app, QStringLiteral("F1.PutFullWindow.Click"), e.code());
        MsgBox(app, QStringLiteral("最小化、最大化しているｳｲﾝﾄﾞｳはｻｲｽﾞ変更できません"), Msg::OKOnly, Msg::NoIcon,
               ErrorTitle(e.code()));
    }
}

void frmMain::PutFullWindow_Click_Body()
{
    AppState &S = app.S;
    frmFullWindow &F2 = app.FullWindow();
    PlayEffect(app, Effect::Step);
    // Unchecked: close the window and store its position.
    if (PutFullWindow->Value() != 1) {
        S.FullWindowOn = false;
        F2.Picture1->SetPicture(QImage());
        for (GraphicButton *b : {ComHome, ComBack, ComNext, ComTop, ComStop})
            b->setEnabled(false);
        LabFIleNo->SetCaption(QString());
        LabFIleNo->setEnabled(false);
        F2.hide();
        // A running slide show ends after its current wait.
        S.StopRequest = true;
        StoreWindowPosition(app, F2, QLatin1StringView("frmFullWindow"));
        return;
    }
    // Checked: open the window at the first entry of the page on show.
    S.FullWindowOn = true;
    for (GraphicButton *b : {ComHome, ComBack, ComNext, ComTop, ComStop})
        b->setEnabled(true);
    LabFIleNo->setEnabled(true);
    if (S.TotalCount < 1) {
        // With a total of 0, an index of -1 keeps both step buttons idle: -1 < 0 - 1 and -1 > 0
        // are both false.
        S.FullIndex = -1;
        S.FullSlot = -1;
        LabFIleNo->SetCaption(QStringLiteral("<No File>"));
    } else {
        ShowSlot(app, 0);
        // The page label counts from 1: a caption of 3 with 12 slots gives (3 - 1) * 12 = 24, the
        // index of that page's first entry.
        S.FullIndex = NumberText::IntPart(NumberText::Val(LabPage->Caption()) - 1) * S.ImageBoxN;
        S.FullSlot = 0;
        FitFullWindow(app);
    }
    PlayEffect(app, Effect::WindowOpenClose);
    S.frmFullWindowTop = app.Store.Get(QStringLiteral("frmFullWindowTop"));
    S.frmFullWindowLeft = app.Store.Get(QStringLiteral("frmFullWindowLeft"));
    // A coordinate is applied only when the stored text yields a number; otherwise the window
    // keeps its own.
    if (const std::optional<int> top = NumberText::StoredPlace(S.frmFullWindowTop))
        F2.SetTop(*top);
    if (const std::optional<int> left = NumberText::StoredPlace(S.frmFullWindowLeft))
        F2.SetLeft(*left);
    F2.show();
    F2.SetTopmost(true);
}

void frmMain::playSlot(int Index)
{
    const QString path = ExImage1[Index]->ToolTipText();
    if (IsWavPath(path)) {
        // A WAV file plays to its end whatever the effects switch says.
        app.P.sound.PlaySync(path);
    } else {
        PlayEffect(app, Effect::TakenIn);
    }
}

void frmMain::ExImage1_MouseUp(int Index, int Button, int, float, float)
{
    AppState &S = app.S;
    // A left click on a folder's thumbnail marks or unmarks it.
    if (Button == 1 && S.SourceMode != ThumbnailSource::MyListPictures) {
        PlayEffect(app, Effect::TakenIn);
        TextBox &name = *ImageName[Index];
        // Only the colours Filled and Marked toggle; a name box of another colour is left alone.
        // The colour is the mark itself: ComDelete_MouseDown picks its files by it.
        if (name.BackColor() == ColourNumber::Filled) {
            name.SetBackColor(ColourNumber::Marked);
            ComDelete->setEnabled(true);
        } else if (name.BackColor() == ColourNumber::Marked) {
            name.SetBackColor(ColourNumber::Filled);
            if (!PageHasMarks(app))
                ComDelete->setEnabled(false);
        }
        return;
    }
    // With the window closed a click only plays the slot.
    if (!S.FullWindowOn) {
        if (S.FileCount < 1)
            return;
        playSlot(Index);
        return;
    }
    // With the window open it plays the slot, then shows it there.
    if (S.FileCount < 1) {
        S.FullIndex = -1;
        S.FullSlot = -1;
        LabFIleNo->SetCaption(QStringLiteral("<No File>"));
        ShowPath(app, ExImage1[0]->ToolTipText());
        return;
    }
    playSlot(Index);
    S.FullSlot = Index;
    S.FullIndex = S.PageStart + Index;
    ReNewFull(app);
}

// Callers check first that a next entry exists. With 12 slots, going from index 11 to 12 gives 12
// % 12 = 0, so the slot returns to 0 and the page turns.
void frmMain::stepForward()
{
    AppState &S = app.S;
    ++S.FullSlot;
    ++S.FullIndex;
    if (S.FullIndex % S.ImageBoxN == 0) {
        S.FullSlot = 0;
        ComRightB_Click();
    }
    ReNewFull(app);
}

void frmMain::stepBack()
{
    AppState &S = app.S;
    --S.FullIndex;
    --S.FullSlot;
    if (S.FullSlot < 0)
        S.FullSlot = S.ImageBoxN - 1;
    // Stepping from index 12 to 11 with 12 slots gives (11 + 1) % 12 = 0: the entry is the last of
    // the page before, so the slot becomes 11 and the page turns back.
    if ((S.FullIndex + 1) % S.ImageBoxN == 0) {
        S.FullSlot = S.ImageBoxN == 12 ? 11 : 23;
        ComLeftB_Click();
    }
    ReNewFull(app);
}

void frmMain::ComNext_MouseDown(const MouseArgs &args)
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    // Cleared at the start, since closing the window or pressing stop with no show running leaves
    // the request set, which would end a new show after one step.
    S.StopRequest = false;
    if (args.button == 1) {
        if (S.FullIndex < S.TotalCount - 1)
            stepForward();
        return;
    }
    // A slide show: step, wait, and again, until the end or a stop request.
    for (;;) {
        if (S.FullIndex >= S.TotalCount - 1)
            return;
        stepForward();
        WaitSec(app, S.Wait);
        if (S.StopRequest) {
            S.StopRequest = false;
            return;
        }
    }
}

void frmMain::ComBack_MouseDown(const MouseArgs &args)
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    // The page turns of the steps leave the picture window to them, also
    // when a step fails half way.
    const QScopedValueRollback steppingBack(S.SteppingBack, true);
    S.StopRequest = false;
    if (args.button == 1) {
        if (S.FullIndex > 0)
            stepBack();
    } else {
        while (S.FullIndex > 0) {
            stepBack();
            WaitSec(app, S.Wait);
            if (S.StopRequest) {
                S.StopRequest = false;
                break;
            }
        }
    }
}

void frmMain::ComStop_Click()
{
    PlayEffect(app, Effect::Step);
    // Only raises the flag; the running loop sees it after its wait, clears it and returns.
    app.S.StopRequest = true;
}

void frmMain::ComHome_Click()
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    RefreshFiles(app);
    if (S.TotalCount > 0) {
        S.FullIndex = 0;
        S.FullSlot = 0;
        ShowSlot(app, 0);
        FitFullWindow(app);
    }
    SyncFullWindow(app);
}

void frmMain::ComTop_Click()
{
    AppState &S = app.S;
    // Keeps loadTurnedPage from showing the first picture of each page passed on the way; the old
    // value comes back on every exit, exceptions included.
    const QScopedValueRollback steppingToLast(S.SteppingToLast, true);
    if (S.TotalCount > 0) {
        // Page number of the last entry less that of the page on show: 30 entries, 12 slots and a
        // start of 0 give 29 / 12 - 0 = 2 turns.
        const int turns = (S.TotalCount - 1) / S.ImageBoxN - S.PageStart / S.ImageBoxN;
        for (int i = 0; i < turns; ++i)
            ComRightB_Click();
        S.FullIndex = S.TotalCount - 1;
        // For 30 entries and 12 slots this is 42 % 12 - 1 = 5. A full last page, as with 24
        // entries, gives -1, which the next lines turn into 11.
        S.FullSlot = (S.TotalCount + S.ImageBoxN) % S.ImageBoxN - 1;
        if (S.FullSlot < 0)
            S.FullSlot += S.ImageBoxN;
        ReNewFull(app);
    }
}
