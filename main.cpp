// SPDX-License-Identifier: MIT
#include "modules/Events.h"
#include "pictures/QtPictureLoader.h"
#include "sound/PulseSound.h"
#include "system/DataDir.h"
#include "system/Fonts.h"
#include "system/InstanceLock.h"
#include "system/Platform.h"
#include "system/ProgramEnd.h"
#include "system/ProgramStarter.h"
#include "system/QtMessageBox.h"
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
    InstallFontSubstitutes();

    const QString dataDir = ResolveDataDir();
    QtMessageBox messages;
    PulseSound sound(dataDir);
    QtPictureLoader pictures;
    ProcessEnd end;
    LockFileInstance instance;
    QtProgramStarter programs;
    Platform platform{messages, sound, pictures, end, instance, programs, dataDir};

    App app(platform);
    RunEvent(app, "Form_Load", [&app] { app.Main().Form_Load(); });
    app.Main().show();
    return application.exec();
}
