#include "modules/Sub.h"
#include "platform/DataDir.h"
#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"
#include "platform/ProgramEnd.h"
#include "platform/PulseSound.h"
#include "platform/QtMessageBox.h"
#include "platform/QtPictureLoader.h"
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
    Platform platform{messages, sound, pictures, end, instance, dataDir};

    App app(platform);
    RunEvent(app, "Form_Load", [&app] { app.Main().Form_Load(); });
    app.Main().show();
    return application.exec();
}
