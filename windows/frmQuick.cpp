// SPDX-License-Identifier: MIT
#include "windows/frmQuick.h"

#include "controls/GraphicButton.h"
#include "controls/Label.h"
#include "controls/ListBox.h"

frmQuick::frmQuick(App &app)
    : Form(app, QStringLiteral("ｸｲｯｸｱｸｾｽ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmQuick"));
    Move(7170, 4800, 5340, 3225);
    List1 = new ListBox(true, this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->Move(120, 120, 5130, 2400);
    List1->SetBackColor(0x80000018);
    List1->SetToolTipText(QStringLiteral("ﾀﾞﾌﾞﾙｸﾘｯｸして下さい"));
    LabMyDir = new Label(this);
    LabMyDir->setObjectName(QStringLiteral("LabMyDir"));
    LabMyDir->Move(120, 2640, 1361, 255);
    LabMyDir->SetBorder(true);
    LabMyDir->SetBackColor(0x00FFFFC0);
    LabMyDir->SetToolTipText(QStringLiteral("登録されているﾌｫﾙﾀﾞ数"));
    ComDel = new GraphicButton(this);
    ComDel->setObjectName(QStringLiteral("ComDel"));
    ComDel->Move(3600, 2640, 475, 475);
    ComDel->setEnabled(false);
    ComDel->SetToolTipText(QStringLiteral("選択されたﾎﾙﾀﾞｰを削除します"));
    ComExit = new GraphicButton(this);
    ComExit->setObjectName(QStringLiteral("ComExit"));
    ComExit->Move(4410, 2640, 840, 475);
    ComExit->SetCaption(QStringLiteral("EXIT"));
    ComExit->SetToolTipText(QStringLiteral("ｸｲｯｸｱｸｾｽ終了"));
    InstallEventRunner();
}
