// SPDX-License-Identifier: MIT
// frmMain: the start-up, which reads the settings into the shared state and
// restores the last folder and window, and the exit, which writes them back.
#include "controls/CheckBox.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/LinkLabel.h"
#include "controls/ListBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/Drives.h"
#include "files/FileListBox.h"
#include "files/FileSystem.h"
#include "files/FolderAccess.h"
#include "files/FolderListing.h"
#include "modules/DragModes.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Grid.h"
#include "system/InstanceLock.h"
#include "system/MessageBox.h"
#include "system/StartChannel.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmOption.h"
#include "windows/frmQuick.h"
#include "windows/frmSelectFile.h"

#include <QDir>
#include <QScopeGuard>

using NumberText::Str;

void frmMain::loadStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const KivoError &e) {
        Form_Load_Error(e.code());
    }
}

void frmMain::Form_Load()
{
    app.S.FileCount = 0;
    app.S.SourceMode = ThumbnailSource::Folder;
    refuseSecondInstance();
    // No effect plays during the rest of the start-up.
    app.S.SoundOff = true;
    // From here on a failing step goes to the start-up's error block, which
    // then goes on with the next step.
    loadStep([this] { loadGridSize(); });
    loadStep([this] { app.S.CurrentDir = DriveOf(FileSystem::CurDir(), app.P.drives()); });
    // The stored types make the file list's pattern before the folder is
    // restored, so that the first page is the page of the filtered list.
    loadStep([this] { loadEditorsAndTypeSwitches(); });
    loadStep([this] { putTypeSwitchesIntoOptions(); });
    loadStep([this] { applyFilePattern(); });
    restoreFolder();
    loadStep([this] { loadMyList(); });
    loadStep([this] { loadQuickAccess(); });
    loadStep([this] { app.S.FileSizeFlg = storedInt(SettingKey::FileSizeFlg) == 1; });
    loadStep([this] { loadSlideShowWait(); });
    // The lists start no drag by themselves: drags from File1 and Dir1 begin
    // in their mouse-down handlers, and the registered lists take drops only
    // from the program's own drags.
    loadStep([this] { SetOleMode(app); });
    loadStep([this] { HelpFile = QStringLiteral("help/index.html"); });
    loadStep([this] { loadFileNameCls(); });
    loadStep([this] { restorePosition(); });
    loadStep([this] { restoreGrid(); });
    loadStep([this] { SetOleMode(app); });
    loadStep([this] { app.About().LabHP->SetCaption(frmAbout::HomePage()); });
    loadStep([this] { app.S.SoundOff = storedInt(SettingKey::Sound) != 0; });
    loadStep([this] { loadTopmost(); });
    // The window is shown by the caller.
}

void frmMain::refuseSecondInstance()
{
    AppState &S = app.S;
    S.DExec = app.Store.Get(SettingKey::DExec);
    if (S.DExec == QLatin1String(" 1") && app.P.instance.OtherInstanceRunning()) {
        // The running program opens what this start was asked to open.
        if (!m_start.IsEmpty())
            SendStartPaths(
                {m_start.fileName.isEmpty() ? m_start.folder : QDir(m_start.folder).filePath(m_start.fileName)});
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("Kivoは既に起動しています..."), Msg::OKOnly, Msg::Exclamation,
               QStringLiteral("二重起動警告"));
        EndProgram(app);
    }
}

void frmMain::loadGridSize()
{
    AppState &S = app.S;
    S.ImageBoxN = storedInt(SettingKey::ImageBoxN);
    // The grid has 12 or 24 slots; any other stored number (0 when absent)
    // would page past the slots there are.
    if (S.ImageBoxN != 12 && S.ImageBoxN != 24)
        S.ImageBoxN = 12;
}

void frmMain::restoreFolder()
{
    // A read made ahead serves this restore only; later reads read afresh.
    const auto dropReadAhead = qScopeGuard([] { DropFolderReadAhead(); });
    // A folder or file named on the command line is opened after the
    // start-up instead (OpenStartTarget).
    if (!m_start.IsEmpty())
        return;
    // Setting the folder raises Dir1_Change, which loads the first page.
    const QString dir = app.Store.Get(SettingKey::Dir);
    const QString folder = dir.isEmpty() ? app.S.CurrentDir : dir;
    loadStep([&] { Drive1->SetDrive(dir.isEmpty() ? folder : DriveOf(folder, app.P.drives())); });
    // The lists stand on their start folder, read once already: the same
    // folder is not read again.
    loadStep([&] {
        if (CleanNativePath(folder) != Dir1->Path())
            Dir1->SetPath(folder);
    });
}

void frmMain::loadMyList()
{
    // A damaged count cannot ask for more entries than keys are stored, and
    // a missing or empty entry adds nothing.
    const int n = std::min(storedInt(SettingKey::MyListCount), app.Store.KeyCount());
    for (int i = 0; i < n; ++i)
        addStoredEntry(*app.MyList().List1, Str(i));
}

void frmMain::loadQuickAccess()
{
    const int n = std::min(storedInt(SettingKey::QuickCount), app.Store.KeyCount());
    for (int i = 0; i < n; ++i)
        addStoredEntry(*app.Quick().List1, SettingKey::QuickPrefix + Str(i));
}

void frmMain::addStoredEntry(ListBox &list, const QString &key)
{
    const QString entry = app.Store.Get(key);
    if (!entry.isEmpty())
        list.AddItem(entry);
}

void frmMain::loadEditorsAndTypeSwitches()
{
    for (const TextSetting &setting : kEditorSettings)
        app.S.*setting.field = app.Store.Get(setting.key);
    for (const TextSetting &setting : kTypeSwitchSettings)
        app.S.*setting.field = app.Store.Get(setting.key);
}

void frmMain::loadSlideShowWait()
{
    app.S.Wait = app.Store.Get(SettingKey::Wait);
    if (app.S.Wait.isEmpty())
        app.S.Wait = QStringLiteral("0");
}

void frmMain::putTypeSwitchesIntoOptions()
{
    // A stored switch sets its box; a type never switched is listed.
    const std::array<CheckBox *, 11> boxes = app.Option().TypeBoxes();
    for (std::size_t i = 0; i < kTypeSwitchSettings.size(); ++i) {
        QString &value = app.S.*kTypeSwitchSettings[i].field;
        boxes[i]->SetValue(frmOption::StoredTypeBoxValue(value));
        if (value.isEmpty())
            value = QStringLiteral("1");
    }
}

void frmMain::applyFilePattern()
{
    // This re-lists the files of the folder the lists start in, from the
    // folder list's read of it; restoring the folder then loads the first
    // page with this pattern.
    app.S.FilePattern = app.Option().FilePatternRule();
    File1->SetPattern(app.S.FilePattern, Dir1->Listing());
}

void frmMain::loadFileNameCls()
{
    // Any non-zero number means "forget"; zero keeps its stored form.
    QString &value = app.S.*kFileNameClsSetting.field;
    value = app.Store.Get(kFileNameClsSetting.key);
    if (NumberText::Val(value) != 0)
        value = QStringLiteral("1");
}

void frmMain::restorePosition()
{
    // A position that is not a number in range counts as absent: the window
    // keeps its design place.
    AppState &S = app.S;
    S.frmMainTop = app.Store.Get(QStringLiteral("frmMain") + SettingKey::TopSuffix);
    S.frmMainLeft = app.Store.Get(QStringLiteral("frmMain") + SettingKey::LeftSuffix);
    if (const std::optional<int> top = NumberText::StoredPosition(S.frmMainTop))
        SetTop(*top);
    if (const std::optional<int> left = NumberText::StoredPosition(S.frmMainLeft))
        SetLeft(*left);
}

int frmMain::storedInt(const QString &key) const
{
    // Absent, or beyond the range of a whole number: the reader's default.
    return NumberText::StoredInt(app.Store.Get(key)).value_or(0);
}

void frmMain::restoreGrid()
{
    // The 12/24 switch lays the grid out through its own handler chain when
    // it is set to 24.
    if (app.S.ImageBoxN == 12)
        ArrangeGrid(app);
    else
        CheSize->SetValue(1);
}

void frmMain::loadTopmost()
{
    const QString mainTop = app.Store.Get(SettingKey::MainTop);
    app.S.MainTop = !mainTop.isEmpty() && mainTop != QLatin1String(" 0");
    if (app.S.MainTop)
        SetTopmost(true);
}

void frmMain::Form_Load_Error(int code)
{
    PlayEffect(app, Effect::Warning);
    switch (code) {
    case ErrCode::DeviceUnavailable:
    case ErrCode::DiskNotReady:
        MsgBox(app, QStringLiteral("前回終了時のﾄﾞﾗｲﾌﾞにDIskがｾｯﾄされていません。ﾃﾞﾌｫﾙﾄﾄﾞﾗｲﾌﾞにﾛｸﾞｲﾝします。"),
               Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        Dir1->SetPath(app.S.CurrentDir);
        return;
    case ErrCode::PermissionDenied:
        // A stored folder the user may no longer read is as lost as a
        // deleted one. Ending here would end every later start as well, as
        // the exit that stores another folder would never be reached.
        showCurrentFolderAfter(ErrCode::PathNotFound);
        return;
    default:
        if (!showCurrentFolderAfter(code))
            FatalReport(app, QStringLiteral("F1.Form.Load"), code);
    }
}

bool frmMain::showCurrentFolderAfter(int code)
{
    if (code == ErrCode::PathFileAccess) {
        MsgBox(app, QStringLiteral("ﾌｧｲﾙﾊﾟｽが無効です。前回のﾌｫﾙﾀﾞに移動します。"), Msg::OKOnly, Msg::Exclamation,
               ErrorTitle(code));
    } else if (code == ErrCode::PathNotFound) {
        MsgBox(app, QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりません。(無効にしました。)"), Msg::OKOnly,
               Msg::Exclamation, QStringLiteral("Folder Not Find"));
    } else {
        return false;
    }
    Dir1->SetPath(FileSystem::CurDir());
    return true;
}

void frmMain::ComExit_Click()
{
    storeSettings();
    EndProgram(app);
}

void frmMain::storeSettings()
{
    // All of the exit's writes reach the disk as one replacement of the file,
    // before the program ends.
    const SettingsStore::Batch batch(app.Store);
    app.Store.Save(SettingKey::Dir, Dir1->Path());
    storeList(*app.MyList().List1, SettingKey::MyListCount, QString());
    storeList(*app.Quick().List1, SettingKey::QuickCount, SettingKey::QuickPrefix);
    for (const TextSetting &setting : kEditorSettings)
        app.Store.Save(setting.key, app.S.*setting.field);
    app.Store.Save(SettingKey::ImageBoxN, Str(app.S.ImageBoxN));
    app.Store.Save(kFileNameClsSetting.key, app.S.*kFileNameClsSetting.field);
    storeWindowPositions();
}

void frmMain::storeList(const ListBox &list, const QString &countKey, const QString &entryPrefix)
{
    app.Store.Save(countKey, NumberText::PlainCount(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i)
        app.Store.Save(entryPrefix + Str(i), list.List(i));
}

void frmMain::storeWindowPositions()
{
    // Windows never opened are created hidden and give their design place.
    const std::pair<const char *, Form *> windows[] = {
        {"frmMain", this},
        {"frmMyList", &app.MyList()},
        {"frmQuick", &app.Quick()},
        {"frmFullWindow", &app.FullWindow()},
        {"frmOption", &app.Option()},
        {"frmSelectFile", &app.SelectFile()},
    };
    for (const auto &[name, window] : windows) {
        app.Store.Save(QLatin1StringView(name) + SettingKey::TopSuffix, Str(window->Top()));
        app.Store.Save(QLatin1StringView(name) + SettingKey::LeftSuffix, Str(window->Left()));
    }
}

void frmMain::Form_QueryUnload()
{
    ComExit_Click();
}
