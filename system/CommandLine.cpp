// SPDX-License-Identifier: MIT
#include "system/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

void warn(const QString &text)
{
    std::fprintf(stderr, "kivo: %s\n", text.toLocal8Bit().constData());
}

} // namespace

QStringList ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the pictures and sounds of a folder as pages of thumbnails."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER | FILE..."),
                                 QStringLiteral("A folder to open, or a file to show in its folder."),
                                 QStringLiteral("[FOLDER | FILE...]"));
    parser.process(arguments);
    QStringList paths;
    for (const QString &path : parser.positionalArguments())
        paths.append(QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
    return paths;
}

StartTarget TargetOf(const QStringList &paths)
{
    StartTarget target;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!target.IsEmpty()) {
            warn(QStringLiteral("only the first path is opened; left out: %1").arg(path));
        } else if (info.isDir()) {
            target.folder = QDir::toNativeSeparators(info.absoluteFilePath());
        } else if (info.isFile()) {
            target.folder = QDir::toNativeSeparators(info.absolutePath());
            target.fileName = info.fileName();
        } else {
            warn(QStringLiteral("no such file or folder: %1").arg(path));
        }
    }
    return target;
}
