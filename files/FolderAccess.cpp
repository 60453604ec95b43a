// SPDX-License-Identifier: MIT
#include "files/FolderAccess.h"

#include "core/KivoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

// Checks paths and folders, failing with KivoError, and sorts names. Malformed text is refused
// before a path is made absolute, and a folder counts as listable only once it has been opened.
// The functions share no state.
bool IsMalformedPath(const QString &path)
{
    return path.isEmpty() || path.contains(QChar(u'\0'));
}

QString CleanNativePath(const QString &path)
{
    if (IsMalformedPath(path))
        throw KivoError(ErrCode::PathFileAccess, path);
    // Separators are turned to Qt's "/" first, as cleanPath expects, and back to native ones last.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
}

void RequireListableFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(QDir::fromNativeSeparators(path));
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0) {
        const int err = errno;
        // A file standing where a folder of the path should be: the path is not there.
        throw KivoError(err == ENOTDIR ? ErrCode::PathNotFound : errorCodeFromErrno(err, Target::Folder), path);
    }
    if (!S_ISDIR(st.st_mode))
        throw KivoError(ErrCode::PathNotFound, path);
    // stat succeeds without read permission on the folder itself, so only opening it shows whether
    // it can be listed.
    DIR *dir = ::opendir(name.constData());
    if (!dir)
        throwErrno(errno, Target::Folder, path);
    ::closedir(dir);
}

void SortIgnoringCase(QStringList &names)
{
    // Each name is folded once here, not again in every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keyed.emplace_back(name.toCaseFolded(), name);
    // Pairs compare by folded text, then exact text: "b", "a", "A" become "A", "a", "b".
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}
