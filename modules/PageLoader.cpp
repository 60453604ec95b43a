// SPDX-License-Identifier: MIT
#include "modules/PageLoader.h"

#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PictureBox.h"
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
#include "sound/Sound.h"
#include "system/MessageBox.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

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

void RefreshFiles(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    // 1. The file list re-reads the folder with its current pattern (also
    // when the path is the one it has).
    F1.File1->SetPath(F1.Dir1->Path());
    // 2.
    if (F1.CheMyList->Value() == 1 && app.MyList().CheMyListMode->Value() == 1)
        S.FileCount = app.MyList().List1->ListCount();
    else
        S.FileCount = F1.File1->ListCount();
    // 3.
    S.PageStart = 0;
    S.PageEnd = std::min(S.ImageBoxN, S.FileCount);
    S.PrevPageStart = 0;
    // 4.
    F1.lblFileMax->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + Str(S.FileCount));
    S.TotalCount = S.FileCount;
    // 5.
    S.DirSep = F1.Dir1->Path().endsWith(QDir::separator()) ? QString() : QString(QDir::separator());
    // 6.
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
        F1.lblFileMax->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + Str(S.FileCount));
        S.TotalCount = S.FileCount;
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

void PutImage(App &app)
{
    AppState &S = app.S;
    frmMain &F1 = app.Main();
    // 1.
    F1.ComDelete->setEnabled(false);
    // 2.
    if (S.SourceMode == ThumbnailSource::MyListPictures) {
        S.MyListTotal = app.MyList().List1->ListCount();
        F1.lblFileMax->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + Str(S.MyListTotal));
        S.TotalCount = S.MyListTotal;
    } else {
        F1.lblFileMax->SetCaption(QStringLiteral("ﾌｧｲﾙ数=") + Str(S.FileCount));
        S.TotalCount = S.FileCount;
    }
    // 3. The page starts beyond the end after entries were removed.
    if (S.PageEnd != 0 && S.PageEnd <= S.PageStart)
        S.PageStart -= S.ImageBoxN;
    // 4.
    const int first = S.PageStart < S.PageEnd ? S.PageStart : S.PageEnd - 1;
    // 5. The slots per page. (The 12/24 switch shows the same number, except
    // during the start-up, whose first page is loaded before the switch is
    // set; the page size itself is right then.)
    const int n = S.ImageBoxN;
    const int last = S.PageEnd > S.PageStart + n ? S.PageStart + n : S.PageEnd;
    // 6.
    if (S.FileSizeFlg) {
        for (int s = 0; s < n; ++s)
            F1.ImageName[s]->SetToolTipText(QString());
    }
    // 7.
    F1.lblFileLength->SetCaption(Str(first + 1) + QStringLiteral("～") + Str(last));
    // 8.
    F1.LabPage->SetCaption(S.FileCount == 0 ? QStringLiteral("0") : Str((first + S.ImageBoxN) / S.ImageBoxN));
    // 9.
    ClearSlots(app);

    int driveRetries = 0;
    for (bool restart = true; restart;) {
        restart = false;
        // 10.
        const HourglassCursor hourglass;
        // 11.
        if (S.PageEnd != 0) {
            F1.ProgressBar1->SetMin(0);
            F1.ProgressBar1->SetMax(S.PageEnd);
        }
        F1.ProgressBar1->SetValue(0);
        // 12. The bound is taken once, here.
        const bool folderSource = S.SourceMode != ThumbnailSource::MyListPictures;
        const int start = S.PageStart;
        const int end = S.PageEnd;
        const int p = (S.PageStart + S.ImageBoxN) / S.ImageBoxN;

        // The full path of each entry: a My List entry is one already.
        QStringList paths;
        QStringList pictures;
        for (int i = start; i < end; ++i) {
            paths << (folderSource ? F1.Dir1->Path() + S.DirSep + F1.File1->List(i) : app.MyList().List1->List(i));
            if (!IsWavPath(paths.last()))
                pictures << paths.last();
        }
        app.P.pictures.PrefetchThumbnails(pictures, F1.ExImage1[0]->ThumbnailBoxPx());

        for (int i = start; i < end && !restart; ++i) {
            F1.ProgressBar1->SetValue(F1.ProgressBar1->Value() + p);
            const int s = i % S.ImageBoxN;
            ExImage &thumb = *F1.ExImage1[s];
            TextBox &name = *F1.ImageName[s];

            std::vector<std::function<void()>> actions;
            if (!folderSource) {
                const QString e = paths[i - start];
                actions = {
                    [&, e] {
                        if (IsWavPath(e))
                            thumb.LoadRes(1, 0);
                        else
                            thumb.SetPicture(e);
                    },
                    [&, e] { thumb.SetToolTipText(e); },
                    [&] { name.SetBackColor(ColourNumber::Filled); },
                    [&] { name.setEnabled(false); },
                    [&, e] { name.SetText(e.mid(LastSepPos(e))); },
                };
            } else {
                const QString f = F1.File1->List(i);
                const QString path = paths[i - start];
                actions = {
                    [&, path] {
                        if (IsWavPath(path))
                            thumb.LoadRes(1, 0);
                        else
                            thumb.SetPicture(path);
                    },
                    [&, path] { thumb.SetToolTipText(path); },
                    [&] { name.SetBackColor(ColourNumber::Filled); },
                    [&, f] { name.SetText(f); },
                    [&] { name.setEnabled(true); },
                    [&, path] {
                        if (S.FileSizeFlg)
                            name.SetToolTipText(NumberText::SizeText(FileSystem::FileLen(path)));
                    },
                };
            }
            for (std::size_t a = 0; a < actions.size();) {
                try {
                    actions[a]();
                    ++a;
                } catch (const KivoError &e) {
                    switch (putImageError(app, e.code(), folderSource, driveRetries)) {
                    case Resume::Retry:
                        break;
                    case Resume::Restart:
                        restart = true;
                        a = actions.size();
                        break;
                    case Resume::Stop:
                        return;
                    }
                }
            }
        }
    }
    // 13.
    F1.ProgressBar1->SetValue(0);
}
