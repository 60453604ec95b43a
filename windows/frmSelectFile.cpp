// SPDX-License-Identifier: MIT
#include "windows/frmSelectFile.h"

frmSelectFile::frmSelectFile(App &app)
    : Form(app, QString(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelectFile"));
    Move(6000, 3645, 4740, 3705);
    InstallEventRunner();
}
