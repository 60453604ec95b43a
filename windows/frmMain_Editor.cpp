// SPDX-License-Identifier: MIT
// frmMain: the editor button. A File1 entry or a thumbnail dropped on it is
// remembered, with its path as the button's tooltip; a click starts the
// editor registered for that file's type.
#include "controls/DropTarget.h"
#include "controls/ExImage.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "modules/EditorLaunch.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "resources/Artwork.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>

namespace {
void setPictures(GraphicButton *button, Artwork::Picture picture)
{
    const qreal dpr = button->devicePixelRatioF();
    button->SetPictures(Artwork::Button(picture, false, button->size(), dpr),
                        Artwork::Button(picture, true, button->size(), dpr),
                        Artwork::DisabledButton(picture, button->size(), dpr));
}
} // namespace

void frmMain::wireEditorButton()
{
    ComShell->onClick = [this] { ComShell_Click(); };
    ComShell->onMouseDown = [this](const MouseArgs &args) { ComShell_MouseDown(args); };
    new DropTarget(
        ComShell, [this](QObject *source) { return acceptsShellDrop(source); },
        [this](QObject *source) { RunEvent(app, "ComShell_DragDrop", [this, source] { ComShell_DragDrop(source); }); });
}

bool frmMain::acceptsShellDrop(const QObject *source) const
{
    // The file list's entries, and the thumbnails while they are dragged
    // inside the program (the local drag mode); the button takes nothing
    // from other programs.
    if (source == File1)
        return true;
    const auto *thumb = qobject_cast<const ExImage *>(source);
    return thumb && thumb->DragMode() == 1;
}

void frmMain::ComShell_DragDrop(QObject *Source)
{
    AppState &S = app.S;
    PlayEffect(app, Effect::TakenIn);
    if (Source == File1) {
        const QString folder = Dir1->Path();
        const QString sep = folder.endsWith(QDir::separator()) ? QString() : QString(QDir::separator());
        S.ShellFile = folder + sep + File1->FileName();
    } else {
        // A thumbnail's tooltip is the path of its file; an empty slot has
        // none, which forgets the file remembered.
        const auto *widget = qobject_cast<const QWidget *>(Source);
        S.ShellFile = widget ? widget->toolTip() : QString();
    }
    if (S.ShellFile.isEmpty())
        forgetShellFile();
    else
        showShellFile();
}

void frmMain::ComShell_MouseDown(const MouseArgs &args)
{
    if (args.button != 2 || app.S.ShellFile.isEmpty())
        return;
    PlayEffect(app, Effect::EditorButton);
    forgetShellFile();
}

void frmMain::ComShell_Click()
{
    PlayEffect(app, Effect::EditorStarted);
    EditImage(app);
    // Forgotten whether an editor started or not, so that the next click
    // does not open the same file again.
    if (NumberText::Val(app.S.FileNameCls) == 1)
        forgetShellFile();
}

void frmMain::showShellFile()
{
    setPictures(ComShell, Artwork::Picture::ComShellFile);
    ComShell->SetToolTipText(app.S.ShellFile);
}

void frmMain::forgetShellFile()
{
    setPictures(ComShell, Artwork::Picture::ComShellNoFile);
    app.S.ShellFile.clear();
    ComShell->SetToolTipText(QString());
}
