// SPDX-License-Identifier: MIT
#include "system/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

void warn(const QString &text)
{
    std::fprintf(stderr, "kivo: %s\n", text.toLocal8Bit().constData());
}

// The program's options and arguments.
struct Options
{
    QCommandLineOption help;
    QCommandLineOption version;
};

Options describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Shows the pictures and sounds of a folder as pages of thumbnails."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER | FILE..."),
                                 QStringLiteral("A folder to open, or a file to show in its folder."),
                                 QStringLiteral("[FOLDER | FILE...]"));
    return {help, version};
}

} // namespace

void AnswerHelpAndVersion(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options = describe(parser);
    // Options of Qt's own (-platform, -style) are not known here: the parse
    // goes on past them, and only the full parse reports what is unknown.
    parser.parse(arguments);
    if (parser.isSet(options.help)) {
        // Without an application object Qt names the program by a
        // placeholder; name it as it was started, as the full parse does.
        QString text = parser.helpText();
        if (!arguments.isEmpty())
            text.replace(QLatin1String("<executable_name>"), arguments.first());
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        std::exit(EXIT_SUCCESS);
    }
    if (parser.isSet(options.version))
        parser.showVersion();
}

QStringList ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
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
