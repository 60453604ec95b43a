// SPDX-License-Identifier: MIT
#include "files/FileSystem.h"

#include "core/KivoError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace FileSystem {

qint64 FileLen(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Kept at once, because the folder check below makes system calls that can change errno.
        const int err = errno;
        // ENOENT is the same for a missing file and a missing folder, so the parent is looked at
        // to tell them apart.
        if (err == ENOENT && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
            throw KivoError(ErrCode::PathNotFound, path);
        throwErrno(err, Target::File, path);
    }
    if (S_ISDIR(st.st_mode))
        throw KivoError(ErrCode::FileNotFound, path);
    return qint64(st.st_size);
}

QString CurDir()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString Join(const QString &folder, const QString &name)
{
    // A root such as "/" already ends in the separator: "/" and "a" give "/a".
    if (folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

} // namespace FileSystem
