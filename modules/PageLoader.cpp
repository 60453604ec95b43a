// SPDX-License-Identifier: MIT
#include "modules/PageLoader.h"

#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/ProgressBar.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "files/FileSystem.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Paths.h"
#include "pictures/PictureLoader.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"

#include <QApplication>
#include <QDir>

using NumberText::Str;

void ClearSlots(App &app)
{
    frmMain &F1 = app.Main();
    for (int s = 0; s < app.S.ImageBoxN && s < frmMain::SlotCount; ++s) {
        F1.ExImage1[s]->SetPicture(QString());
        F1.ExImage1[s]->SetToolTipText(QString());
        F1.ImageName[s]->SetText(QString());
        F1.ImageName[s]->SetBackColor(ColourNumber::Empty);
    }
}

namespace {

// The count of the current source, shown in lblFileMax and stepped through
// by the picture window.
void showCount(App &app, int count)
{
    app.Main().lblFileMax->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + Str(count));
    app.S.TotalCount = count;
}

// The entries of the source RefreshFiles reads: My List's in its picture
// mode, else the folder's files.
int sourceCount(App &app)
{
    frmMain &F1 = app.Main();
    if (F1.CheMyList->Value() == 1 && app.MyList().CheMyListMode->Value() == 1)
        return app.MyList().List1->ListCount();
    return F1.File1->ListCount();
}

} // namespace

void RefreshFiles(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    // The file list re-reads the folder with its current pattern, also when
    // the path is the one it has; while the folder list changes folder it
    // lists the read the folder list has just made.
    if (const FolderListing *fresh = F1.Dir1->TakeChangeListing())
        F1.File1->ShowListing(*fresh);
    else
        F1.File1->SetPath(F1.Dir1->Path());
    S.FileCount = sourceCount(app);
    // Back to the first page.
    S.PageStart = 0;
    S.PageEnd = std::min(S.ImageBoxN, S.FileCount);
    S.PrevPageStart = 0;
    showCount(app, S.FileCount);
    S.DirSep = F1.Dir1->Path().endsWith(QDir::separator()) ? QString() : QString(QDir::separator());
    ClearSlots(app);
    PutImage(app);
}

namespace {

// Shows the hourglass for the whole screen while it lives.
class HourglassCursor
{
public:
    HourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

// How the page loader's error block goes on after a failed action.
enum class Resume { Retry, Restart, Stop };

// A drive prompt answered with OK tries the step again; the retries are
// bounded so that a drive that never comes back cannot hold the load.
constexpr int kDriveRetries = 3;

Resume putImageError(App &app, int code, bool folderSource, int &driveRetries)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    switch (code) {
    case ErrCode::FileNotFound:
        if (!folderSource)
            break;
        F1.File1->Refresh();
        S.FileCount = F1.File1->ListCount();
        S.PageEnd = std::min(S.ImageBoxN, S.FileCount);
        S.PageStart = 0;
        showCount(app, S.FileCount);
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("ﾌｧｲﾙが削除されました!"), Msg::OKOnly, Msg::NoIcon, QStringLiteral("File Not Find"));
        return Resume::Restart;
    case ErrCode::DeviceUnavailable:
    case ErrCode::DiskNotReady:
        if (S.Answer == Msg::Cancel || ++driveRetries > kDriveRetries) {
            // Both settings raise their change handlers, which load the
            // start-up drive's page; that page is then the one on show.
            F1.Dir1->SetPath(S.CurrentDir);
            F1.Drive1->SetDrive(S.CurrentDir);
            return Resume::Stop;
        }
        return Resume::Retry;
    case ErrCode::PathFileAccess:
        MsgBox(app, QStringLiteral("ﾌｧｲﾙﾊﾟｽが無効です。このﾊﾞｰｼﾞｮﾝでは終了します"), Msg::OKOnly, Msg::Exclamation,
               ErrorTitle(code));
        EndProgram(app);
    case ErrCode::PathNotFound:
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりませんので、無効にしました。"), Msg::OKOnly,
               Msg::Exclamation, QStringLiteral("Folder Not Find"));
        // The change of folder loads the fallback folder's first page; going
        // on with this load would overwrite it with entries of the old page.
        F1.Dir1->SetPath(S.CurrentDir);
        return Resume::Stop;
    default:
        break;
    }
    FatalReport(app, QStringLiteral("M5.PutImage"), code);
}

} // namespace

namespace {

// The actions that fill one slot, in order; each may fail on its own and the
// error block decides how to go on.
using SlotActions = std::vector<std::function<void()>>;

// The thumbnail of an entry: the sound picture for a WAV file.
void showEntry(ExImage &thumb, const QString &path)
{
    if (IsWavPath(path))
        thumb.LoadRes(1, 0);
    else
        thumb.SetPicture(path);
}

// A My List entry is a full path; its name box shows the file name and
// cannot be edited, since nothing is renamed in this mode.
SlotActions myListSlotActions(ExImage &thumb, TextBox &name, const QString &path)
{
    return {
        [&, path] { showEntry(thumb, path); },
        [&, path] { thumb.SetToolTipText(path); },
        [&] { name.SetBackColor(ColourNumber::Filled); },
        [&] { name.setEnabled(false); },
        [&, path] { name.SetText(path.mid(LastSepPos(path))); },
    };
}

// A folder entry. The thumbnail's path is set before the name box's text,
// so that the rename handler the text raises finds nothing to rename.
SlotActions folderSlotActions(App &app, ExImage &thumb, TextBox &name, const QString &fileName, const QString &path)
{
    return {
        [&, path] { showEntry(thumb, path); },
        [&, path] { thumb.SetToolTipText(path); },
        [&] { name.SetBackColor(ColourNumber::Filled); },
        [&, fileName] { name.SetText(fileName); },
        [&] { name.setEnabled(true); },
        [&app, &name, path] {
            if (app.S.FileSizeFlg)
                name.SetToolTipText(NumberText::SizeText(FileSystem::FileLen(path)));
        },
    };
}

// The count of the source on show: My List's in its picture mode, else the
// count the last read of the source left.
void showSourceCount(App &app)
{
    AppState &S = app.S;
    if (S.SourceMode == ThumbnailSource::MyListPictures) {
        S.MyListTotal = app.MyList().List1->ListCount();
        showCount(app, S.MyListTotal);
    } else {
        showCount(app, S.FileCount);
    }
}

// The position counters: the range of entries on show and the page number.
// Stale size tooltips go first; the loader puts new ones in.
void showPagePosition(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    const int first = S.PageStart < S.PageEnd ? S.PageStart : S.PageEnd - 1;
    // The slots per page. (The 12/24 switch shows the same number, except
    // during the start-up, whose first page is loaded before the switch is
    // set; the page size itself is right then.)
    const int n = S.ImageBoxN;
    const int last = S.PageEnd > S.PageStart + n ? S.PageStart + n : S.PageEnd;
    if (S.FileSizeFlg) {
        for (int s = 0; s < n; ++s)
            F1.ImageName[s]->SetToolTipText(QString());
    }
    F1.lblFileLength->SetCaption(Str(first + 1) + QStringLiteral("～") + Str(last));
    F1.LabPage->SetCaption(S.FileCount == 0 ? QStringLiteral("0") : Str((first + S.ImageBoxN) / S.ImageBoxN));
}

// The full path of each entry of the page: a My List entry is one already.
QStringList pagePaths(App &app, bool folderSource, int start, int end)
{
    frmMain &F1 = app.Main();
    QStringList paths;
    for (int i = start; i < end; ++i)
        paths << (folderSource ? F1.Dir1->Path() + app.S.DirSep + F1.File1->List(i) : app.MyList().List1->List(i));
    return paths;
}

// Starts decoding the page's pictures in parallel while the slots are filled
// in order.
void prefetchPictures(App &app, const QStringList &paths)
{
    QStringList pictures;
    for (const QString &path : paths) {
        if (!IsWavPath(path))
            pictures << path;
    }
    app.P.pictures.PrefetchThumbnails(pictures, app.Main().ExImage1[0]->ThumbnailBoxPx());
}

// How one pass over the page ended.
enum class PageFill { Done, Restart, Stopped };

// Runs a slot's actions through the page loader's error block.
PageFill runSlotActions(App &app, const SlotActions &actions, bool folderSource, int &driveRetries)
{
    for (std::size_t a = 0; a < actions.size();) {
        try {
            actions[a]();
            ++a;
        } catch (const KivoError &e) {
            switch (putImageError(app, e.code(), folderSource, driveRetries)) {
            case Resume::Retry:
                break;
            case Resume::Restart:
                return PageFill::Restart;
            case Resume::Stop:
                return PageFill::Stopped;
            }
        }
    }
    return PageFill::Done;
}

// One pass that fills the page's slots in order under the hourglass, with
// the progress bar counting up.
PageFill fillPage(App &app, int &driveRetries)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    const HourglassCursor hourglass;
    if (S.PageEnd != 0) {
        F1.ProgressBar1->SetMin(0);
        F1.ProgressBar1->SetMax(S.PageEnd);
    }
    F1.ProgressBar1->SetValue(0);
    // The bounds are taken once, here: the error block may change them for
    // the next pass.
    const bool folderSource = S.SourceMode != ThumbnailSource::MyListPictures;
    const int start = S.PageStart;
    const int end = S.PageEnd;
    const int page = (S.PageStart + S.ImageBoxN) / S.ImageBoxN;
    const QStringList paths = pagePaths(app, folderSource, start, end);
    prefetchPictures(app, paths);

    for (int i = start; i < end; ++i) {
        F1.ProgressBar1->SetValue(F1.ProgressBar1->Value() + page);
        const int s = i % S.ImageBoxN;
        ExImage &thumb = *F1.ExImage1[s];
        TextBox &name = *F1.ImageName[s];
        const QString &path = paths[i - start];
        const SlotActions actions = folderSource ? folderSlotActions(app, thumb, name, F1.File1->List(i), path)
                                                 : myListSlotActions(thumb, name, path);
        const PageFill fill = runSlotActions(app, actions, folderSource, driveRetries);
        if (fill != PageFill::Done)
            return fill;
    }
    return PageFill::Done;
}

} // namespace

void PutImage(App &app)
{
    AppState &S = app.S;
    // A page load clears the marks, so there is nothing to delete.
    app.Main().ComDelete->setEnabled(false);
    showSourceCount(app);
    // The page starts beyond the end after entries were removed.
    if (S.PageEnd != 0 && S.PageEnd <= S.PageStart)
        S.PageStart -= S.ImageBoxN;
    showPagePosition(app);
    ClearSlots(app);

    int driveRetries = 0;
    PageFill fill = PageFill::Restart;
    while (fill == PageFill::Restart)
        fill = fillPage(app, driveRetries);
    // A stopped load has shown another folder's page instead.
    if (fill == PageFill::Stopped)
        return;
    app.Main().ProgressBar1->SetValue(0);
}
