// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"
#include "files/FileOperationService.h"
#include "modules/ProgramRun.h"
#include "pictures/QtPictureLoader.h"
#include "sound/PulseSound.h"
#include "system/CommandLine.h"
#include "system/DataDir.h"
#include "system/Fonts.h"
#include "system/InstanceLock.h"
#include "system/Platform.h"
#include "system/Printer.h"
#include "system/ProgramEnd.h"
#include "system/ProgramStarter.h"
#include "system/QtClipboard.h"
#include "system/QtFilePrompts.h"
#include "system/QtMessageBox.h"
#include "system/QtSaveDialog.h"
#include "system/UrlOpener.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QStringList>

namespace {

// The command line as given, for a parse before the application object
// exists.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setOrganizationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    // --help and --version end here, before the connection to the display
    // is made, so that they answer where there is no display.
    AnswerHelpAndVersion(argumentsOf(argc, argv));
    // Without arguments the start restores the stored folder: its read
    // starts now, ahead of the connection to the display and the windows.
    // With arguments the target is known only once Qt has taken its own
    // options, and the read waits for it.
    const bool restoresStoredFolder = argc == 1;
    if (restoresStoredFolder)
        App::ReadStoredFolderAhead(SettingsStore());
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("kivo"));
    // The full parse, without the options Qt has taken (-platform, -style).
    const StartTarget start = TargetOf(ParseCommandLine(QApplication::arguments()));
    InstallFontSubstitutes();

    const QString dataDir = ResolveDataDir();
    QtMessageBox messages;
    PulseSound sound(dataDir);
    QtPictureLoader pictures(ThumbnailCache::ForUser());
    ProcessEnd end;
    LockFileInstance instance;
    QtFilePrompts filePrompts;
    FileOperationService files(filePrompts);
    DesktopUrlOpener urls;
    DefaultPrinter printer;
    QtProgramStarter programs;
    Platform platform{messages, sound, pictures, end, instance, files, urls, printer, programs, dataDir};
    QtClipboard clipboard;
    platform.clipboard = &clipboard;
    QtSaveDialog saveDialog;
    platform.saveDialog = &saveDialog;

    App app(platform);
    if (!restoresStoredFolder && start.IsEmpty())
        App::ReadStoredFolderAhead(app.Store);
    const ProgramRun run(app, start);
    app.Main().show();
    return application.exec();
}
