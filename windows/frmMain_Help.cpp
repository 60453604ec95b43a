// SPDX-License-Identifier: MIT
// frmMain: the help (the help button and F1), the about box (the help
// button's right click) and printing the window.
#include "controls/GraphicButton.h"
#include "core/KivoError.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "system/HelpWindow.h"
#include "system/MessageBox.h"
#include "system/Printer.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmMain.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

void frmMain::wireHelpAndPrint()
{
    ComHelp->onMouseDown = [this](const MouseArgs &args) { ComHelp_MouseDown(args); };
    ComPrint->onClick = [this] { ComPrint_Click(); };
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { RunUserEvent("Help", [this] { showHelpContents(); }); });
}

void frmMain::ComHelp_MouseDown(const MouseArgs &args)
{
    // The about box exists from the start; touching it keeps it hidden.
    app.About();
    PlayEffect(app, Effect::WindowOpenClose);
    if (args.button == int(Qt::RightButton))
        showAbout();
    else
        showHelpContents();
}

void frmMain::showHelpContents()
{
    app.Help().ShowContents();
}

void frmMain::showAbout()
{
    frmAbout &about = app.About();
    // Every opening starts at picture 1; the counter goes on from where the
    // last showing left it.
    about.ShowFrame(1);
    about.Timer1->start(500);
    about.show();
    about.raise();
    about.activateWindow();
}

void frmMain::ComPrint_Click()
{
    try {
        PlayEffect(app, Effect::Warning);
        if (askToPrint() == Msg::Yes)
            printClientArea();
    } catch (const KivoError &e) {
        ComPrint_Click_Error(e.code());
    } catch (const std::exception &) {
        ComPrint_Click_Error(ErrCode::Unknown);
    }
}

int frmMain::askToPrint()
{
    return MsgBox(app, QStringLiteral("ﾌｫｰﾑを印刷しますか？"), Msg::YesNo, Msg::NoIcon, QStringLiteral("ﾌｫｰﾑ印刷"));
}

void frmMain::printClientArea()
{
    // The window's inside as it is on screen at this moment, without frame.
    app.P.printer.Print(grab().toImage());
}

void frmMain::ComPrint_Click_Error(int code)
{
    // Printing is given up; the program goes on.
    PlayEffect(app, Effect::Warning);
    MsgBox(app, QStringLiteral("ｴﾗ-が発生しましたので、印刷できません。(F1.Image2PutMode_DblClickErr)"), Msg::OKOnly,
           Msg::NoIcon, ErrorTitle(code));
}
