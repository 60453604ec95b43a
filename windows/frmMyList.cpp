// SPDX-License-Identifier: MIT
#include "windows/frmMyList.h"

#include "controls/DropTarget.h"
#include "controls/FileDragData.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/ProgramDrag.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "modules/DragSource.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/MyList.h"
#include "modules/PageLoader.h"
#include "modules/PictureWindowView.h"
#include "modules/WindowPositions.h"
#include "resources/Artwork.h"
#include "system/MessageBox.h"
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

frmMyList::frmMyList(App &app)
    : Form(app, QStringLiteral("ﾏｲﾘｽﾄ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMyList"));
    Move(7170, 1500, 4725, 3090);
    createControls();
    wireHandlers();
    InstallEventRunner();
}

void frmMyList::createControls()
{
    List1 = new ListBox(true, this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->Move(120, 40, 4440, 2400);
    List1->SetBackColor(ListColour::Registered);
    List1->setFont(UiFont(9.75));
    List1->SetToolTipText(QStringLiteral("登録・削除できます"));
    LabMyList = new Label(this);
    LabMyList->setObjectName(QStringLiteral("LabMyList"));
    LabMyList->Move(120, 2520, 1320, 240);
    LabMyList->SetBorder(true);
    LabMyList->SetBackColor(0x00FFFFC0);
    LabMyList->SetToolTipText(QStringLiteral("登録されているﾌｧｲﾙ数"));
    CheMyListMode = new GraphicCheckBox(this);
    CheMyListMode->setObjectName(QStringLiteral("CheMyListMode"));
    CheMyListMode->Move(2280, 2520, 495, 495);
    CheMyListMode->setEnabled(false);
    CheMyListMode->SetToolTipText(QStringLiteral("Kivo/ﾏｲﾘｽﾄ切替え"));
    setPictures(CheMyListMode, Artwork::Picture::CheMyListMode);
    ComDel = new GraphicButton(this);
    ComDel->setObjectName(QStringLiteral("ComDel"));
    ComDel->Move(3000, 2520, 495, 495);
    ComDel->setEnabled(false);
    ComDel->SetToolTipText(QStringLiteral("選択されているﾌｧｲﾙを削除"));
    setPictures(ComDel, Artwork::Picture::MyListComDel);
    ComMyListExit = new GraphicButton(this);
    ComMyListExit->setObjectName(QStringLiteral("ComMyListExit"));
    ComMyListExit->Move(3720, 2520, 855, 495);
    ComMyListExit->SetCaption(QStringLiteral("EXIT"));
    ComMyListExit->SetToolTipText(QStringLiteral("ﾏｲﾘｽﾄ終了"));
}

void frmMyList::wireHandlers()
{
    new DropTarget(
        List1, [this](QObject *source) { return IsProgramDragSource(app, source); },
        [this](QObject *source) { RunEvent(app, "List1_DragDrop", [this, source] { List1_DragDrop(source); }); });
    // A press on an entry may begin a drag of the selection; a press on the
    // empty part of the list only selects.
    auto *drag = new ProgramDrag(List1, QStringLiteral("List1"), [] { return QString(); });
    drag->SetOutsideData([this] { return List1_OLEStartDrag(); });
    drag->SetArmOnPress([this](QPoint point) { return List1->itemAt(point) != nullptr; });
    ComDel->onClick = [this] { ComDel_Click(); };
    CheMyListMode->onClick = [this] { CheMyListMode_Click(); };
    ComMyListExit->onClick = [this] { ComMyListExit_Click(); };
}

QMimeData *frmMyList::List1_OLEStartDrag()
{
    QStringList paths;
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (List1->Selected(i))
            paths << List1->List(i);
    }
    if (paths.isEmpty())
        return nullptr;
    return new FileDragData(paths, [this](const QString &) { PlayEffect(app, Effect::TakenIn); });
}

void frmMyList::List1_DragDrop(QObject *Source)
{
    frmMain &F1 = app.Main();
    QString path;
    if (SourceTag(app, Source) == QLatin1String("File1")) {
        // A file list without a chosen file offers nothing, like an empty
        // thumbnail, rather than its folder as a file.
        if (!F1.File1->FileName().isEmpty()) {
            const QString folder = F1.Dir1->Path();
            const QString sep = folder.endsWith(QDir::separator()) ? QString() : QString(QDir::separator());
            path = folder + sep + F1.File1->FileName();
        }
    } else {
        // A thumbnail keeps its file's full path as its tooltip.
        path = SourceToolTipText(Source);
    }
    if (path.isEmpty()) {
        PlayEffect(app, Effect::Warning);
        ShowMyListCount(app);
        return;
    }
    registerPath(path);
}

void frmMyList::registerPath(const QString &path)
{
    // The first entry of an empty list needs no comparison; its effect plays
    // before it is added.
    if (List1->ListCount() == 0) {
        PlayEffect(app, Effect::TakenIn);
        List1->AddItem(path);
        ShowMyListCount(app);
        return;
    }
    if (refuseDuplicate(path))
        return;
    // Adding never reloads the thumbnails, in picture mode neither.
    List1->AddItem(path);
    PlayEffect(app, Effect::TakenIn);
    ShowMyListCount(app);
}

bool frmMyList::refuseDuplicate(const QString &path)
{
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (List1->List(i) == path) {
            PlayEffect(app, Effect::Warning);
            MsgBox(app, QStringLiteral("既に同名のﾌｧｲﾙが存在します。"), Msg::OKOnly, Msg::NoIcon,
                   QStringLiteral("二重登録"));
            ShowMyListCount(app);
            return true;
        }
    }
    return false;
}

void frmMyList::ComDel_Click()
{
    AppState &S = app.S;
    for (int i = List1->ListCount() - 1; i >= 0; --i) {
        if (List1->Selected(i)) {
            List1->RemoveItem(i);
            PlayEffect(app, Effect::Deleted);
        }
    }
    // In picture mode the page on show loses the entries; in collect mode
    // the folder's counts and page bounds stay as they are.
    if (S.SourceMode == ThumbnailSource::MyListPictures) {
        S.MyListTotal = List1->ListCount();
        S.FileCount = S.MyListTotal;
        S.PageEnd = std::min(S.PageStart + S.ImageBoxN, S.FileCount);
        // An emptied last page steps back a page in the loader.
        PutImage(app);
        PointPictureWindowAtPage(app);
    }
    ShowMyListCount(app);
}

void frmMyList::CheMyListMode_Click()
{
    PlayEffect(app, Effect::SourceChanged);
    if (CheMyListMode->Value() == 1)
        showListPictures();
    else
        showFolderAgain();
}

void frmMyList::showListPictures()
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    S.SourceMode = ThumbnailSource::MyListPictures;
    S.FileCount = List1->ListCount();
    S.PageStart = 0;
    S.PageEnd = std::min(S.ImageBoxN, S.FileCount);
    S.PrevPageStart = 0;
    ClearSlots(app);
    PutImage(app);
    F1.CheMyList->SetToolTipText(kPicturesTip);
    CheMyListMode->SetToolTipText(kPicturesTip);
    PointPictureWindowAtPage(app);
    if (F1.CheMyList->Value() == 1) {
        SetFolderListsEnabled(app, false);
        SetQuickListEnabled(app, false);
    }
    ColourFolderLists(app, ListColour::OutOfUse);
    F1.File1->SetBackColor(ColourNumber::Filled);
    F1.ComDelete->setEnabled(false);
}

void frmMyList::showFolderAgain()
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    // Local drag mode, so that the folder's thumbnails can be collected.
    if (F1.CheMode->Value() == 0)
        F1.CheMode->SetValue(1);
    S.FileCount = F1.File1->ListCount();
    S.SourceMode = ThumbnailSource::MyListCollect;
    RefreshFiles(app);
    CheMyListMode->SetToolTipText(kCollectTip);
    SyncFullWindow(app);
    SetFolderListsEnabled(app, true);
    ColourFolderLists(app, ListColour::InUse);
    F1.File1->SetBackColor(ColourNumber::Filled);
    SetQuickListEnabled(app, true);
    F1.ComDelete->setEnabled(true);
}

void frmMyList::ComMyListExit_Click()
{
    PlayEffect(app, Effect::Step);
    // Each switch runs its own handler when it changes: the mode switch
    // brings the folder back, the main window's switch closes the list.
    CheMyListMode->SetValue(0);
    app.Main().CheMyList->SetValue(0);
    hide();
    StoreWindowPosition(app, *this, SettingKey::MyListWindow);
    app.S.SourceMode = ThumbnailSource::Folder;
    SetQuickListEnabled(app, true);
}
