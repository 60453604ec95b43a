// SPDX-License-Identifier: MIT
#include "windows/App.h"

#include "core/StoredSettings.h"
#include "files/FolderAccess.h"
#include "files/FolderListing.h"
#include "system/HelpWindow.h"
#include "windows/frmAbout.h"
#include "windows/frmEdit.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmOption.h"
#include "windows/frmQuick.h"
#include "windows/frmSelectFile.h"
#include "windows/frmSize.h"

#include <QDir>

App::App(Platform &platform)
    : P(platform)
{
}

void App::ReadStoredFolderAhead(const SettingsStore &store)
{
    const QString stored = store.Get(SettingKey::Dir);
    if (stored.isEmpty())
        return;
    // The file list's pattern as the start-up will set it from the stored
    // type switches, so that the read picks out its files too.
    std::array<bool, kTypeSwitchSettings.size()> listed{};
    for (std::size_t i = 0; i < listed.size(); ++i)
        listed[i] = frmOption::StoredTypeBoxValue(store.Get(kTypeSwitchSettings[i].key)) != 0;
    ReadFolderAhead(CleanNativePath(stored), frmOption::FilePatternOf(listed));
}

App::~App()
{
    // An edit window unloaded just before the end is destroyed with the rest.
    delete m_unloadedEdit.data();
}

namespace {
template <class W> W &created(App &app, std::unique_ptr<W> &window)
{
    if (!window)
        window = std::make_unique<W>(app);
    return *window;
}
} // namespace

frmMain &App::Main()
{
    return created(*this, m_main);
}
frmMyList &App::MyList()
{
    return created(*this, m_myList);
}
frmQuick &App::Quick()
{
    return created(*this, m_quick);
}
frmOption &App::Option()
{
    return created(*this, m_option);
}
frmAbout &App::About()
{
    return created(*this, m_about);
}
frmFullWindow &App::FullWindow()
{
    return created(*this, m_fullWindow);
}
frmSelectFile &App::SelectFile()
{
    return created(*this, m_selectFile);
}
HelpWindow &App::Help()
{
    if (!m_help)
        m_help = std::make_unique<HelpWindow>(QDir(P.dataDir).filePath(Main().HelpFile), UiFont(9.75));
    return *m_help;
}

frmEdit &App::Edit()
{
    if (!m_edit) {
        m_edit = std::make_unique<frmEdit>(*this);
        m_edit->Form_Load();
    }
    return *m_edit;
}

void App::UnloadEdit()
{
    if (!m_edit)
        return;
    // A window unloaded before has long finished its close.
    delete m_unloadedEdit.data();
    // This one may be inside its own close event: destroy it afterwards.
    m_unloadedEdit = m_edit.release();
    m_unloadedEdit->deleteLater();
}

frmSize &App::SizeDialog()
{
    return created(*this, m_size);
}
