// SPDX-License-Identifier: MIT
#include "system/ProgramStarter.h"

#include "core/KivoError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
bool hasFolderPart(const QString &path)
{
    return QDir::fromNativeSeparators(path).contains(QLatin1Char('/'));
}
} // namespace

ProgramCommand EditorCommand(const QString &setting, const QString &file)
{
    ProgramCommand command;
    if (hasFolderPart(setting) && QFileInfo(setting).isFile()) {
        command.program = setting;
    } else {
        QStringList parts = QProcess::splitCommand(setting);
        if (!parts.isEmpty())
            command.program = parts.takeFirst();
        command.arguments = parts;
    }
    if (!file.isEmpty())
        command.arguments.append(file);
    return command;
}

namespace {
// The file that would be run: a name with a folder part is taken as it is,
// a bare name is looked up on the search path only, never in whatever
// folder the program happens to be in.
QString runnableFile(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (!hasFolderPart(program))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}
} // namespace

qint64 QtProgramStarter::Start(const QString &program, const QStringList &arguments)
{
    const QString file = runnableFile(program);
    if (file.isEmpty())
        throw KivoError(ErrCode::FileNotFound, program);
    qint64 pid = 0;
    if (!QProcess::startDetached(file, arguments, QString(), &pid))
        return 0;
    return pid;
}
