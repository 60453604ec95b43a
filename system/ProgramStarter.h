// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Starts another program and leaves it running on its own: no shell is
// involved, so each argument reaches the program exactly as given, blanks,
// quotes and all. The started program outlives ours.
class IProgramStarter
{
public:
    virtual ~IProgramStarter() = default;
    // Starts the program with the arguments in a normal window and returns
    // its task identifier (the process id), or 0 when the system could not
    // start it. Throws KivoError 53 when the program is no file that can be
    // run: missing, a folder, without execute permission, or a bare name
    // found nowhere on the search path.
    virtual qint64 Start(const QString &program, const QStringList &arguments) = 0;
};

// The program and arguments a stored editor setting stands for. A setting
// that is the path of an existing file (with a folder part) is that program
// alone, blanks in its path included; any other setting is a command line of its own ("gimp -n",
// "flatpak run org.gimp.GIMP"), split by the usual rules of blanks and
// double quotes without a shell. A non-empty file becomes the last
// argument, as one argument whatever it holds.
struct ProgramCommand
{
    QString program;
    QStringList arguments;
};
ProgramCommand EditorCommand(const QString &setting, const QString &file);

// The Qt implementation: QProcess::startDetached.
class QtProgramStarter : public IProgramStarter
{
public:
    qint64 Start(const QString &program, const QStringList &arguments) override;
};
