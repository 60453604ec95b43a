// SPDX-License-Identifier: MIT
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

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setOrganizationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kivo"));
    // --help and --version end here, before any window exists.
    const StartTarget start = TargetOf(ParseCommandLine(QApplication::arguments()));
    InstallFontSubstitutes();

    const QString dataDir = ResolveDataDir();
    QtMessageBox messages;
    PulseSound sound(dataDir);
    QtPictureLoader pictures;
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
    const ProgramRun run(app, start);
    app.Main().show();
    return application.exec();
}
