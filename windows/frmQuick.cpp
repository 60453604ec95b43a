// SPDX-License-Identifier: MIT
#include "windows/frmQuick.h"

#include "controls/DropTarget.h"
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "core/KivoError.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/Drives.h"
#include "files/FileSystem.h"
#include "modules/DragModes.h"
#include "modules/DragSource.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/MyList.h"
#include "modules/PictureWindowView.h"
#include "modules/QuickAccess.h"
#include "modules/WindowPositions.h"
#include "resources/Artwork.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

namespace {
// A drive without a disk is asked for again after each OK; after this many
// prompts the double click gives up as if cancelled.
constexpr int kDiskPrompts = 3;
} // namespace

// The controls must exist before wireHandlers(), which dereferences List1, ComDel and ComExit to
// hang the handlers on them.
frmQuick::frmQuick(App &app)
    : Form(app, QStringLiteral("ｸｲｯｸｱｸｾｽ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmQuick"));
    Move(7170, 4800, 5340, 3225);
    createControls();
    wireHandlers();
    InstallEventRunner();
}

void frmQuick::createControls()
{
    List1 = new ListBox(true, this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->Move(120, 120, 5130, 2400);
    List1->SetBackColor(ListColour::Registered);
    List1->setFont(UiFont(9.75));
    List1->SetToolTipText(QStringLiteral("ﾀﾞﾌﾞﾙｸﾘｯｸして下さい"));
    LabMyDir = new Label(this);
    LabMyDir->setObjectName(QStringLiteral("LabMyDir"));
    LabMyDir->Move(120, 2640, 1361, 255);
    LabMyDir->SetBorder(true);
    LabMyDir->SetBackColor(0x00FFFFC0);
    LabMyDir->SetToolTipText(QStringLiteral("登録されているﾌｫﾙﾀﾞ数"));
    ComDel = new GraphicButton(this);
    ComDel->setObjectName(QStringLiteral("ComDel"));
    ComDel->Move(3600, 2640, 475, 475);
    ComDel->setEnabled(false);
    ComDel->SetToolTipText(QStringLiteral("選択されたﾎﾙﾀﾞｰを削除します"));
    // The three pictures are drawn for the button's size and the screen's pixel ratio, so this has
    // to come after ComDel->Move(). A later change of size would need the pictures made again.
    const qreal dpr = ComDel->devicePixelRatioF();
    ComDel->SetPictures(Artwork::Button(Artwork::Picture::QuickComDel, false, ComDel->size(), dpr),
                        Artwork::Button(Artwork::Picture::QuickComDel, true, ComDel->size(), dpr),
                        Artwork::DisabledButton(Artwork::Picture::QuickComDel, ComDel->size(), dpr));
    ComExit = new GraphicButton(this);
    ComExit->setObjectName(QStringLiteral("ComExit"));
    ComExit->Move(4410, 2640, 840, 475);
    ComExit->SetCaption(QStringLiteral("EXIT"));
    ComExit->SetToolTipText(QStringLiteral("ｸｲｯｸｱｸｾｽ終了"));
}

void frmQuick::wireHandlers()
{
    // The first function decides whether a dragged source is accepted, the second handles the
    // drop. The drop goes through RunEvent under the handler's name.
    new DropTarget(
        List1, [this](QObject *source) { return IsProgramDragSource(app, source); },
        [this](QObject *source) { RunEvent(app, "List1_DragDrop", [this, source] { List1_DragDrop(source); }); });
    List1->onDblClick = [this] { List1_DblClick(); };
    ComDel->onClick = [this] { ComDel_Click(); };
    ComExit->onClick = [this] { ComExit_Click(); };
}

// A KivoError thrown anywhere in registerFolder ends the registration and is handled once, with no
// second try.
void frmQuick::List1_DragDrop(QObject *Source)
{
    try {
        registerFolder(Source);
    } catch (const KivoError &e) {
        List1_DragDrop_Error(e.code());
    }
}

void frmQuick::registerFolder(const QObject *source)
{
    // The folder and file lists both carry the folder the main window shows;
    // reading it of a thumbnail fails with 438.
    const QString path = SourcePath(app, source);
    if (path.isEmpty()) {
        PlayEffect(app, Effect::Warning);
        ShowQuickCount(app);
        return;
    }
    // The comparison is exact, including upper and lower case, so "C:\Pics" and "C:\PICS" are two
    // entries. A match leaves the list as it was.
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (List1->List(i) == path) {
            PlayEffect(app, Effect::Warning);
            MsgBox(app, QStringLiteral("既に同名のﾌｫﾙﾀﾞ-が存在します。"), Msg::OKOnly, Msg::NoIcon,
                   QStringLiteral("二重登録"));
            ShowQuickCount(app);
            return;
        }
    }
    List1->AddItem(path);
    PlayEffect(app, Effect::TakenIn);
    ShowQuickCount(app);
}

void frmQuick::List1_DragDrop_Error(int code)
{
    PlayEffect(app, Effect::Warning);
    // Only NoSuchMember, raised when the source has no folder to read, is an ordinary mistake that
    // gets the message below. Other codes go to FatalReport.
    if (code != ErrCode::NoSuchMember)
        FatalReport(app, QStringLiteral("F3.List1.DragDrop"), code);
    MsgBox(app, QStringLiteral("ﾌｧｲﾙは登録できません"), Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
}

void frmQuick::List1_DblClick()
{
    frmMain &F1 = app.Main();
    PlayEffect(app, Effect::SourceChanged);
    bool anySelected = false;
    for (int i = 0; i < List1->ListCount() && !anySelected; ++i)
        anySelected = List1->Selected(i);
    // Row and text are taken once, before any step runs. The error handler may remove the row, and
    // the later steps and the disk prompt still need the text.
    Opening opening{List1->ListIndex(), List1->List(List1->ListIndex()), 0};
    // Without a selected row the three opening steps are skipped, but the mode step at the end
    // still runs. A step that returns false ends the whole double click, including that last step.
    if (anySelected && opening.row >= 0) {
        // The drive first: its change handler moves the folder list there.
        // Then the folder, whose handler loads its first page.
        if (!runOpeningStep(opening, [&] { F1.Drive1->SetDrive(opening.entry); }))
            return;
        if (!runOpeningStep(opening, [&] { F1.Dir1->SetPath(opening.entry); }))
            return;
        if (!runOpeningStep(opening, [&] {
                if (F1.CheMyList->Value() == 0)
                    SyncFullWindow(app);
            }))
            return;
    }
    // While My List collects, the new page's thumbnails can be dragged into it.
    runOpeningStep(opening, [&] {
        if (app.S.SourceMode == ThumbnailSource::MyListCollect)
            SetLocalMode(app);
    });
}

// Runs the step until it succeeds or the handler stops asking for it. Retry repeats the step from
// its beginning, so a step must bear being run twice. Next reports true although the step failed,
// and the caller goes on with the following one. An error thrown by the handler itself is not
// caught here and leaves the double click.
bool frmQuick::runOpeningStep(Opening &opening, const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const KivoError &e) {
            switch (List1_DblClick_Error(e.code(), opening)) {
            case Resume::Retry:
                continue;
            case Resume::Next:
                return true;
            case Resume::Stop:
                return false;
            }
        }
    }
}

// Turns an error code into the way the double click goes on, after moving the main window's lists
// to a usable folder where needed.
frmQuick::Resume frmQuick::List1_DblClick_Error(int code, Opening &opening)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    PlayEffect(app, Effect::Warning);
    switch (code) {
    case ErrCode::DeviceUnavailable:
    case ErrCode::DiskNotReady:
        // The button pressed is read from S.Answer after the box closes. With OK each time,
        // diskPrompts becomes 1 and 2 and the step is retried; the third OK reaches kDiskPrompts
        // and stops. The count lives in Opening, so prompts in the drive step also count against
        // the folder step.
        MsgBox(app, DriveOf(opening.entry, app.P.drives()) + QStringLiteral("ﾄﾞﾗｲﾌﾞにDIskをｾｯﾄして下さい"),
               Msg::OKCancel, Msg::NoIcon, ErrorTitle(code));
        // Each try needs a fresh OK, and the tries are bounded. Without
        // them the lists go back to the start-up drive and the entry stays:
        // the disk may come back.
        if (S.Answer == Msg::Cancel || ++opening.diskPrompts >= kDiskPrompts) {
            F1.Dir1->SetPath(S.CurrentDir);
            F1.Drive1->SetDrive(S.CurrentDir);
            return Resume::Stop;
        }
        return Resume::Retry;
    case ErrCode::PathFileAccess:
        MsgBox(app, QStringLiteral("ﾌｧｲﾙﾊﾟｽが無効です。前回のﾌｫﾙﾀﾞに移動します。"), Msg::OKOnly, Msg::Exclamation,
               ErrorTitle(code));
        // The entry stays in the list here, unlike in the PathNotFound case.
        F1.Dir1->SetPath(FileSystem::CurDir());
        return Resume::Next;
    case ErrCode::PathNotFound:
        MsgBox(app, QStringLiteral("ﾌｫﾙﾀﾞが見つかりません。(無効にしました。)"), Msg::OKOnly, Msg::Exclamation,
               QStringLiteral("Folder Not Find"));
        // The entry opened goes, once.
        if (opening.row >= 0)
            List1->RemoveItem(opening.row);
        // After Next, a failed drive step is followed by the folder step with the same entry,
        // which can fail the same way. With row at -1 that second pass removes nothing; otherwise
        // it would delete the entry that had moved up into the row.
        opening.row = -1;
        ShowQuickCount(app);
        F1.Dir1->SetPath(FileSystem::CurDir());
        return Resume::Next;
    default:
        // This branch yields no Resume value, so the function relies on FatalReport not returning.
        FatalReport(app, QStringLiteral("F3.List1.DblClick"), code);
    }
}

void frmQuick::ComDel_Click()
{
    // Runs from the end because removing a row moves the later ones up. Going forward with rows 1
    // and 2 selected, removing 1 would put the old row 2 at index 1 while i went on to 2, and it
    // would be missed.
    for (int i = List1->ListCount() - 1; i >= 0; --i) {
        if (List1->Selected(i)) {
            List1->RemoveItem(i);
            PlayEffect(app, Effect::Deleted);
        }
    }
    // Refreshed once after the loop, also when no row was selected.
    ShowQuickCount(app);
}

void frmQuick::ComExit_Click()
{
    // The main window's switch runs its handler, which plays the effect,
    // stores the position and hides the window.
    app.Main().CheDir->SetValue(0);
    // Hiding a window that is already hidden does nothing in Qt, so this may follow the switch's
    // handler.
    hide();
    StoreWindowPosition(app, *this, SettingKey::QuickWindow);
}
