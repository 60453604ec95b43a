// SPDX-License-Identifier: MIT
#include "windows/frmMyList.h"

#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"

frmMyList::frmMyList(App &app)
    : Form(app, QStringLiteral("ﾏｲﾘｽﾄ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMyList"));
    Move(7170, 1500, 4725, 3090);
    List1 = new ListBox(true, this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->Move(120, 40, 4440, 2400);
    List1->SetBackColor(0x80000018);
    List1->SetToolTipText(QStringLiteral("登録・削除できます"));
    LabMyList = new Label(this);
    LabMyList->setObjectName(QStringLiteral("LabMyList"));
    LabMyList->Move(120, 2520, 1320, 240);
    LabMyList->SetBorder(true);
    LabMyList->SetBackColor(0x00FFFFC0);
    LabMyList->SetToolTipText(QStringLiteral("登録されているﾌｧｲﾙ数"));
    CheMyListMode = new GraphicCheckBox(this);
    CheMyListMode->setObjectName(QStringLiteral("CheMyListMode"));
    CheMyListMode->Move(2280, 2520, 495, 495);
    CheMyListMode->setEnabled(false);
    CheMyListMode->SetToolTipText(QStringLiteral("Kivo/ﾏｲﾘｽﾄ切替え"));
    ComDel = new GraphicButton(this);
    ComDel->setObjectName(QStringLiteral("ComDel"));
    ComDel->Move(3000, 2520, 495, 495);
    ComDel->setEnabled(false);
    ComDel->SetToolTipText(QStringLiteral("選択されているﾌｧｲﾙを削除"));
    ComMyListExit = new GraphicButton(this);
    ComMyListExit->setObjectName(QStringLiteral("ComMyListExit"));
    ComMyListExit->Move(3720, 2520, 855, 495);
    ComMyListExit->SetCaption(QStringLiteral("EXIT"));
    ComMyListExit->SetToolTipText(QStringLiteral("ﾏｲﾘｽﾄ終了"));
    InstallEventRunner();
}
