// SPDX-License-Identifier: MIT
// frmMain: the keys that turn pages and move between thumbnails. A key
// reaches the window only when the focused control leaves it unused: the
// lists keep all of these keys, the name boxes the arrows and Home/End.
#include "controls/ExImage.h"
#include "controls/ListBox.h"
#include "files/FileListBox.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"

#include <QKeyEvent>
#include <algorithm>

namespace {
// The slots stand in columns of six: slot i in column i / 6, row i mod 6.
constexpr int kRows = 6;

// The slot next to `from` in the direction of an arrow key, -1 past the
// edge of the grid.
int neighbour(int from, int key)
{
    switch (key) {
    case Qt::Key_Left:
        return from >= kRows ? from - kRows : -1;
    case Qt::Key_Right:
        return from + kRows;
    case Qt::Key_Up:
        return from % kRows > 0 ? from - 1 : -1;
    case Qt::Key_Down:
        return from % kRows < kRows - 1 ? from + 1 : -1;
    default:
        return -1;
    }
}
} // namespace

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Bare keys only (the keypad's own keys included): a key with Shift,
    // Ctrl or Alt stays free for other uses.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        Form::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    switch (key) {
    case Qt::Key_PageDown:
        // Through the button, so that it runs and sounds as a click does;
        // nothing happens while the button is disabled.
        ComRightB->click();
        break;
    case Qt::Key_PageUp:
        ComLeftB->click();
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        GraphicButton *button = key == Qt::Key_Home ? ComLeftB : ComRightB;
        if (button->isEnabled())
            RunEvent(app, "Form_KeyDown", [this, key] { turnToEndPage(key == Qt::Key_End); });
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveThumbnailFocus(key);
        break;
    default:
        Form::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmMain::turnToEndPage(bool last)
{
    AppState &S = app.S;
    PlayEffect(app, Effect::Step);
    S.FileCount =
        S.SourceMode == ThumbnailSource::MyListPictures ? app.MyList().List1->ListCount() : File1->ListCount();
    if (S.FileCount > 0) {
        S.PageStart = last ? (S.FileCount - 1) / S.ImageBoxN * S.ImageBoxN : 0;
        S.PageEnd = std::min(S.PageStart + S.ImageBoxN, S.FileCount);
        loadTurnedPage(false);
    }
    S.PrevPageStart = S.PageStart;
}

int frmMain::focusedSlot() const
{
    const QWidget *focused = focusWidget();
    for (int i = 0; i < SlotCount; ++i) {
        if (focused == ExImage1[i] || ExImage1[i]->isAncestorOf(focused))
            return i;
    }
    return -1;
}

// From a thumbnail to its neighbour on the page; from the window itself
// (no control focused) to the first thumbnail; from any other control,
// nowhere. A move onto an empty slot or
// off the grid leaves the focus where it is.
void frmMain::moveThumbnailFocus(int key)
{
    const AppState &S = app.S;
    const int filled = std::clamp(S.PageEnd - S.PageStart, 0, S.ImageBoxN);
    const int from = focusedSlot();
    if (from < 0 && focusWidget() != nullptr && focusWidget() != this)
        return;
    const int to = from < 0 ? 0 : neighbour(from, key);
    if (to >= 0 && to < filled)
        ExImage1[to]->setFocus(Qt::OtherFocusReason);
}
