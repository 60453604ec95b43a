// SPDX-License-Identifier: MIT
#pragma once

#include "core/AppState.h"
#include "core/SettingsStore.h"
#include "system/Platform.h"

#include <QPointer>
#include <memory>

class frmMain;
class frmMyList;
class frmQuick;
class frmOption;
class frmAbout;
class frmFullWindow;
class frmSelectFile;
class HelpWindow;
class frmEdit;
class frmSize;

// One run of the program: the shared state, the settings store, the
// platform pieces and the windows. Every window and module is handed this
// object; the main window lives for the whole run and the companions are
// created on first use, then only shown and hidden.
class App
{
public:
    explicit App(Platform &platform);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    AppState S;
    SettingsStore Store;
    Platform &P;

    // Starts reading the folder stored in `store` while the program connects
    // to the display and builds its windows, for a start that restores it;
    // the main window's start-up takes the listing or drops it. Needs no
    // application object.
    static void ReadStoredFolderAhead(const SettingsStore &store);

    frmMain &Main();
    frmMyList &MyList();
    frmQuick &Quick();
    frmOption &Option();
    frmAbout &About();
    frmFullWindow &FullWindow();
    frmSelectFile &SelectFile();
    // The help window, at the main window's help file in the data folder.
    HelpWindow &Help();
    // The edit window, loaded (with its Form_Load) on first use and again
    // after it was unloaded.
    frmEdit &Edit();
    bool EditLoaded() const { return m_edit != nullptr; }
    // Unloads the edit window; it is destroyed once its close has finished.
    void UnloadEdit();
    frmSize &SizeDialog();

    // True once the program has ended (used by test end hooks).
    bool Ended() const { return m_ended; }
    void MarkEnded() { m_ended = true; }

private:
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmMyList> m_myList;
    std::unique_ptr<frmQuick> m_quick;
    std::unique_ptr<frmOption> m_option;
    std::unique_ptr<frmAbout> m_about;
    std::unique_ptr<frmFullWindow> m_fullWindow;
    std::unique_ptr<frmSelectFile> m_selectFile;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<frmSize> m_size;
    std::unique_ptr<frmEdit> m_edit;
    // An unloaded edit window whose destruction is still pending.
    QPointer<frmEdit> m_unloadedEdit;
    bool m_ended = false;
};
