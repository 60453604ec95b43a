// SPDX-License-Identifier: MIT
#include "windows/frmAbout.h"

#include "controls/Label.h"

frmAbout::frmAbout(App &app)
    : Form(app, QStringLiteral("KIVOｲﾝﾌｫﾒｰｼｮﾝ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    SetBackColor(0x00C0C0C0);
    Move(3555, 3990, 4230, 1995);
    LabHP = new Label(this);
    LabHP->setObjectName(QStringLiteral("LabHP"));
    LabHP->Move(240, 1680, 3255, 255);
    LabHP->SetForeColor(0x00FF0000);
    QFont font = UiFont(9);
    font.setUnderline(true);
    LabHP->setFont(font);
    LabHP->SetToolTipText(QStringLiteral("ようこそ ホームページへ"));
    InstallEventRunner();
}

QString frmAbout::HomePage()
{
    return QStringLiteral("https://kivo.example.org/");
}
