// SPDX-License-Identifier: MIT
// frmMain: drag and drop with other programs. Files dropped on the file
// list are copied into the folder it shows, a folder dropped on the folder
// list becomes the current folder; the file list's selection, a name box's
// file and (in OLE mode) the thumbnails are dragged out as files. The mode
// switch chooses between OLE mode and local mode.
#include "controls/ExImage.h"
#include "controls/FileDragData.h"
#include "controls/FileDropTarget.h"
#include "controls/GraphicCheckBox.h"
#include "controls/ProgramDrag.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/Drives.h"
#include "files/FileAttributes.h"
#include "files/FileListBox.h"
#include "modules/DragModes.h"
#include "modules/DropCopy.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/PageLoader.h"
#include "modules/Paths.h"
#include "modules/PictureWindowView.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>

namespace {

const QString kFile1Label = QStringLiteral("File1.OLEDragDrop");
const QString kDir1Label = QStringLiteral("Dir1.OLEDragDrop");

// The title of the refusal of a dropped item: its attributes in three digits.
QString fileTypeTitle(int attributes)
{
    return QStringLiteral("FileType=") + QStringLiteral("%1").arg(attributes, 3, 10, QLatin1Char('0'));
}

bool isFolder(int attributes)
{
    return (attributes & FileAttribute::Directory) != 0;
}

// A folder path with its separator, ready for a name.
QString withSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

// Whether a press at the point falls on the name box's selected text, where
// a drag of its file may begin; elsewhere the press places the cursor and
// a drag selects text.
bool onSelection(TextBox &box, QPoint point)
{
    if (!box.hasSelectedText())
        return false;
    const int position = box.cursorPositionAt(point);
    return position >= box.selectionStart() && position < box.selectionEnd();
}

// The error block of both drop handlers, after its sound: 5 ends the
// program with its own message, every other code with the fatal report.
[[noreturn]] void endAfterDropError(App &app, const QString &label, int code)
{
    if (code == ErrCode::InvalidCall) {
        MsgBox(app, QStringLiteral("実行時ｴﾗ-、強制終了します。"), Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        EndProgram(app);
    }
    FatalReport(app, label, code);
}

} // namespace

void frmMain::wireDrops()
{
    new FileDropTarget(File1, [this](const QStringList &paths) {
        RunEvent(app, "File1_OLEDragDrop", [this, paths] { File1_OLEDragDrop(paths); });
    });
    new FileDropTarget(Dir1, [this](const QStringList &paths) {
        RunEvent(app, "Dir1_OLEDragDrop", [this, paths] { Dir1_OLEDragDrop(paths); });
    });
    m_fileDrag->SetOutsideData([this]() -> QMimeData * { return File1_OLEStartDrag(); });
    for (int i = 0; i < SlotCount; ++i) {
        TextBox *box = ImageName[i];
        auto *drag =
            new ProgramDrag(box, QStringLiteral("ImageName"), [this, i] { return ExImage1[i]->ToolTipText(); });
        drag->SetOutsideData([this, i]() -> QMimeData * { return ImageName_OLEStartDrag(i); });
        drag->SetArmOnPress([box](QPoint point) { return onSelection(*box, point); });
    }
    CheMode->onClick = [this] { CheMode_Click(); };
}

// --- Dropping files in -----------------------------------------------------

void frmMain::File1_OLEDragDrop(const QStringList &Data)
{
    AppState &S = app.S;
    try {
        for (const QString &item : Data)
            takeDroppedFile(QDir::toNativeSeparators(item));
    } catch (const KivoError &e) {
        PlayEffect(app, Effect::Warning);
        if (e.code() != ErrCode::PermissionDenied)
            endAfterDropError(app, kFile1Label, e.code());
        // Copied onto itself: the remaining items stay and nothing is
        // re-read.
        MsgBox(app, QStringLiteral("ｿｰｽとｺﾋﾟｰ先が一緒なので、ｺﾋﾟｰできません。"), Msg::OKOnly, Msg::NoIcon);
        return;
    }
    PlayEffect(app, Effect::Step);
    S.PrevPageStart = 0;
    // RefreshFiles reads the folder again.
    RefreshFiles(app);
    SyncFullWindow(app);
}

void frmMain::takeDroppedFile(const QString &item)
{
    const int attributes = GetAttr(item);
    if (isFolder(attributes)) {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("ﾌｫﾙﾀﾞはﾄﾞﾛｯﾌﾟできません。 "), Msg::OKOnly, Msg::Exclamation,
               fileTypeTitle(attributes));
        return;
    }
    const QString name = item.mid(LastSepPos(item));
    if (!CheckDupFile(app, name))
        return;
    try {
        CopyDroppedFile(app, item, withSeparator(File1->Path()) + name);
    } catch (const KivoError &e) {
        // A file of that name that the list does not show (another type) is
        // a duplicate too: it is never replaced.
        if (e.code() != ErrCode::FileExists)
            throw;
        WarnDupFile(app, name);
        return;
    }
    PlayEffect(app, Effect::TakenIn);
    WaitSec(app, QStringLiteral("0.2"));
}

void frmMain::Dir1_OLEDragDrop(const QStringList &Data)
{
    if (Data.isEmpty())
        return;
    try {
        const QString item = QDir::toNativeSeparators(Data.first());
        const int attributes = GetAttr(item);
        if (isFolder(attributes)) {
            PlayEffect(app, Effect::TakenIn);
            Drive1->SetDrive(DriveOf(item, app.P.drives()));
            Dir1->SetPath(item);
            if (CheMyList->Value() == 0)
                SyncFullWindow(app);
        } else {
            PlayEffect(app, Effect::Warning);
            MsgBox(app, QStringLiteral("ﾌｫﾙﾀﾞｰしかﾄﾞﾛｯﾌﾟできません。 "), Msg::OKOnly, Msg::Exclamation,
                   fileTypeTitle(attributes));
        }
    } catch (const KivoError &e) {
        PlayEffect(app, Effect::Warning);
        endAfterDropError(app, kDir1Label, e.code());
    }
}

// --- Dragging out ----------------------------------------------------------

QMimeData *frmMain::File1_OLEStartDrag()
{
    if (File1->OLEDragMode() != 1)
        return nullptr;
    // The selected entries' full paths; each is handed over with a sound
    // when the drop target asks for the data.
    const QString folder = withSeparator(File1->Path());
    QStringList paths;
    for (int i = 0; i < File1->ListCount(); ++i) {
        if (File1->Selected(i))
            paths << folder + File1->List(i);
    }
    if (paths.isEmpty())
        return nullptr;
    return new FileDragData(paths, [this](const QString &) { PlayEffect(app, Effect::TakenIn); });
}

QMimeData *frmMain::ImageName_OLEStartDrag(int Index)
{
    // The slot's file in either mode, without a sound; an empty slot has
    // nothing to offer.
    const QString path = ExImage1[Index]->ToolTipText();
    return path.isEmpty() ? nullptr : new FileDragData({path});
}

// --- The drag modes ----------------------------------------------------------

void frmMain::CheMode_Click()
{
    PlayEffect(app, Effect::Step);
    if (CheMode->Value() != 0) {
        CheMode->SetToolTipText(QStringLiteral("Local Mode"));
        SetLocalMode(app);
    } else {
        CheMode->SetToolTipText(QStringLiteral("OLE Mode"));
        SetOleMode(app);
    }
}
