// SPDX-License-Identifier: MIT
#include "modules/Paths.h"

#include "files/FileListBox.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>

// Answers questions about path text and checks names against the main window's file list. The
// 1-based result equals the 0-based index just after the separator, so path.mid(LastSepPos(path))
// gives the file name, or the whole text without one.
int LastSepPos(const QString &text)
{
    return int(text.lastIndexOf(QDir::separator())) + 1;
}

bool IsWavPath(const QString &path)
{
    return path.right(4).toUpper() == QLatin1String(".WAV");
}

bool CheckDupFile(App &app, const QString &name)
{
    const FileListBox &File1 = *app.Main().File1;
    for (int i = 0; i < File1.ListCount(); ++i) {
        if (File1.List(i) == name) {
            WarnDupFile(app, name);
            return false;
        }
    }
    return true;
}

void WarnDupFile(App &app, const QString &name)
{
    // The sound ends before the box opens; MsgBox then overwrites Answer.
    PlayEffect(app, Effect::Warning);
    MsgBox(app, QStringLiteral("既に［") + name + QStringLiteral("］は登録されています"), Msg::OKOnly, Msg::Exclamation,
           QStringLiteral("二重登録警告"));
}
