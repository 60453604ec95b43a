// SPDX-License-Identifier: MIT
#include "files/FileAttributes.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"

#include <QFileInfo>

// Checks the path first, then adds up the bits from one QFileInfo: a hidden folder that the user
// can write gives 16 + 2 = 18.
int GetAttr(const QString &path)
{
    if (path.isEmpty() || IsMalformedPath(path))
        throw KivoError(ErrCode::PathFileAccess, path);
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone counts as missing.
    if (!info.exists())
        throw KivoError(QFileInfo(info.absolutePath()).isDir() ? ErrCode::FileNotFound : ErrCode::PathNotFound, path);
    int attributes = 0;
    if (info.isDir())
        attributes |= FileAttribute::Directory;
    if (!info.isWritable())
        attributes |= FileAttribute::ReadOnly;
    if (info.isHidden())
        attributes |= FileAttribute::Hidden;
    return attributes;
}
