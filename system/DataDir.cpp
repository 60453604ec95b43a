// SPDX-License-Identifier: MIT
#include "system/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kDataFolderName = QStringLiteral("kivo");

} // namespace

QString FindDataDir(const QString &programDir, const QStringList &dataDirs)
{
    // This only joins the two texts: a program in /opt/kivo/bin gives /opt/kivo/bin/../share/kivo,
    // and the ".." stays until cleanPath removes it from the result.
    QStringList candidates{QDir(programDir).absoluteFilePath(QStringLiteral("../share/") + kDataFolderName)};
    for (const QString &dataDir : dataDirs)
        if (QDir::isAbsolutePath(dataDir))
            candidates.append(QDir(dataDir).absoluteFilePath(kDataFolderName));
    // The order of the list is the priority. A plain file of the right name does not count, and
    // the search goes on past it.
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    return {};
}

QString ResolveDataDir()
{
    // applicationDirPath needs the application object, so this must not be called before that
    // exists.
    const QString found = FindDataDir(QCoreApplication::applicationDirPath(),
                                      QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
    if (found.isEmpty())
        qWarning("kivo: data folder not found (neither ../share/kivo beside the program nor kivo in "
                 "XDG_DATA_HOME or XDG_DATA_DIRS): no effect sounds and no help");
    return found;
}
