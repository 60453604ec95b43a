// SPDX-License-Identifier: MIT
#include "system/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ResolveDataDir()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/kivo"));
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    if (QFileInfo(QStringLiteral(KIVO_INSTALL_DATA_DIR)).isDir())
        return QStringLiteral(KIVO_INSTALL_DATA_DIR);
    return QStringLiteral(KIVO_BUILD_DATA_DIR);
}
