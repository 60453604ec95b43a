#include "windows/frmFullWindow.h"

#include "platform/PictureBox.h"

frmFullWindow::frmFullWindow(App &app)
    : Form(app, QStringLiteral("実物大"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFullWindow"));
    SetBackColor(0x00C0C0C0);
    Move(7170, 480, 1080, 735);
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Move(0, 0, 1080, 735);
    InstallEventRunner();
}
