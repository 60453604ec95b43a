// SPDX-License-Identifier: MIT
#include "windows/frmFullWindow.h"

#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "core/NumberText.h"
#include "modules/EditWindowView.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Paths.h"
#include "modules/WindowPositions.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>

frmFullWindow::frmFullWindow(App &app)
    : Form(app, QStringLiteral("実物大"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFullWindow"));
    SetBackColor(0x00C0C0C0);
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    Scroller->viewport()->setAutoFillBackground(false);
    // Screen readers meet the scrolling view around the picture first.
    Scroller->setAccessibleName(QStringLiteral("画像の表示"));
    Picture1 = new PictureBox;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Scroller->setWidget(Picture1);
    Picture1->SetAccessibleKind(QStringLiteral("画像"));
    Picture1->Move(0, 0, 1080, 735);
    Move(7170, 480, 1080, 735);
    Picture1->onMouseUp = [this](const MouseArgs &args) { Picture1_MouseUp(args); };
    InstallEventRunner();
}

namespace {
QSize framePx()
{
    return QSize(Twips::ToPx(100), Twips::ToPx(360));
}
} // namespace

QRect frmFullWindow::geometryPx() const
{
    const QRect client = Form::geometryPx();
    return QRect(client.topLeft(), client.size() + framePx());
}

void frmFullWindow::applyGeometry(const QRect &px)
{
    const QScreen *shown = screen();
    const QSize limit = shown ? shown->availableGeometry().size() : px.size();
    const QSize client = (px.size().boundedTo(limit) - framePx()).expandedTo(QSize(1, 1));
    Form::applyGeometry(QRect(px.topLeft(), client));
    Scroller->setGeometry(QRect(QPoint(0, 0), client));
}

void frmFullWindow::closeEvent(QCloseEvent *event)
{
    // The switch's chain hides the window; Qt must not close it besides.
    event->ignore();
    RunUserEvent("QueryUnload", [this] { app.Main().PutFullWindow->SetValue(0); });
}

void frmFullWindow::Picture1_MouseUp(const MouseArgs &args)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    // A left click closes the window while the thumbnails show a folder.
    if (args.button == 1 && S.SourceMode != ThumbnailSource::MyListPictures) {
        PlayEffect(app, Effect::WindowOpenClose);
        S.FullWindowOn = false;
        // Unchecking runs the switch's close path in full first.
        F1.PutFullWindow->SetValue(0);
        for (GraphicButton *b : {F1.ComHome, F1.ComBack, F1.ComNext, F1.ComTop, F1.ComStop})
            b->setEnabled(false);
        F1.LabFIleNo->SetCaption(QString());
        F1.LabFIleNo->setEnabled(false);
        hide();
        StoreWindowPosition(app, *this, QLatin1StringView("frmFullWindow"));
        return;
    }
    // Any other click hands the picture to the edit window.
    if (IsWavPath(Picture1->ToolTipText())) {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("WAVﾌｧｲﾙは編集できません"), Msg::OKOnly, Msg::NoIcon);
        return;
    }
    PlayEffect(app, Effect::Step);
    // The window still counts as open while its picture is being edited.
    hide();
    HandOverToEditWindow(app);
}
