// SPDX-License-Identifier: MIT
#include "sound/Sound.h"

#include <QDir>
#include <QFileInfo>

// Turns a sound name into the path of an existing file, or into empty text. A name with any
// separator, even ./a.wav, is tested only as given; an empty dataDir leaves just the current
// folder to search.
QString ResolveSoundFile(const QString &nameOrPath, const QString &dataDir)
{
    if (nameOrPath.isEmpty())
        return {};
    const bool bare = !nameOrPath.contains(QLatin1Char('/')) && !nameOrPath.contains(QDir::separator());
    if (!bare)
        return QFileInfo(nameOrPath).isFile() ? nameOrPath : QString();
    if (!dataDir.isEmpty()) {
        const QString inData = QDir(dataDir).filePath(nameOrPath);
        if (QFileInfo(inData).isFile())
            return inData;
    }
    const QString inCurrent = QDir::current().filePath(nameOrPath);
    return QFileInfo(inCurrent).isFile() ? inCurrent : QString();
}
