// SPDX-License-Identifier: MIT
// kivo-picinfo [--png DIR] FILE...
// Prints for each file what the picture loader reads from it: the kind found
// from the content, the size in pixels and in hundredths of a millimetre, or
// why it was refused. With --png each whole picture is also written as PNG
// (metafiles at their natural size at 96 dpi).

#include "pictures/QtPictureLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

struct Options
{
    QString pngDir;
    QStringList files;
    bool valid = false;
};

Options parse(const QStringList &args)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--png")) {
            if (++i >= args.size())
                return options;
            options.pngDir = args[i];
        } else {
            options.files.append(args[i]);
        }
    }
    options.valid = !options.files.isEmpty();
    return options;
}

QString pngPathFor(const QDir &dir, const QString &file, int index)
{
    // The index keeps files of the same name from different folders apart.
    return dir.filePath(
        QStringLiteral("%1-%2.png").arg(index, 3, 10, QLatin1Char('0')).arg(QFileInfo(file).fileName()));
}

QString describe(const Picture &picture)
{
    return QStringLiteral("%1 %2x%3 px %4x%5 himetric")
        .arg(picture.format)
        .arg(picture.pixelSize.width())
        .arg(picture.pixelSize.height())
        .arg(picture.sizeHimetric.width())
        .arg(picture.sizeHimetric.height());
}

} // namespace

int main(int argc, char *argv[])
{
    // Metafiles draw text, which needs the GUI part of Qt; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const Options options = parse(app.arguments());
    if (!options.valid) {
        err << "usage: kivo-picinfo [--png DIR] FILE...\n";
        return 2;
    }
    const QDir pngDir(options.pngDir);
    if (!options.pngDir.isEmpty() && !QDir().mkpath(options.pngDir)) {
        err << "cannot create " << options.pngDir << "\n";
        return 2;
    }

    QtPictureLoader loader;
    int failures = 0;
    for (int i = 0; i < options.files.size(); ++i) {
        const QString &file = options.files[i];
        QString why;
        const std::optional<Picture> picture = loader.Load(file, &why);
        if (!picture) {
            out << file << "\trefused: " << why << "\n";
            ++failures;
            continue;
        }
        out << file << "\t" << describe(*picture);
        if (!options.pngDir.isEmpty()) {
            const QString png = pngPathFor(pngDir, file, i);
            if (picture->image.save(png, "PNG")) {
                out << "\t" << png;
            } else {
                out << "\tcannot write " << png;
                ++failures;
            }
        }
        out << "\n";
    }
    return failures == 0 ? 0 : 1;
}
