// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What a start asks the program to open: a folder, or one file in its folder.
struct StartTarget
{
    // Absolute, clean, in native separators; empty when nothing was asked.
    QString folder;
    // The bare name of the file to show; empty when a folder was asked.
    QString fileName;
    bool IsEmpty() const { return folder.isEmpty(); }
};

// Prints the help or the version text and ends the process when the command
// line asks for either. Needs no application object, so it answers before
// the program connects to a display.
void AnswerHelpAndVersion(const QStringList &arguments);

// Reads the program's command line, `kivo [FOLDER | FILE...]`. `--help` and
// `--version` print their text and end the process, as does an unknown
// option (with a message). Gives the paths made absolute against the
// process's current folder.
QStringList ParseCommandLine(const QStringList &arguments);

// The target of the first of `paths` that exists: a folder opens as the
// current folder, a file its folder at the page that holds it. Paths that do
// not exist, and any after the first that does, are reported on the error
// output and left out.
StartTarget TargetOf(const QStringList &paths);
