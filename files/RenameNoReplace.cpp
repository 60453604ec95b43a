// SPDX-License-Identifier: MIT
#include "files/RenameNoReplace.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#include <string>
#include <windows.h>
#else
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString describe(const QString &oldPath, const QString &newPath)
{
    return oldPath + QStringLiteral(" -> ") + newPath;
}

// No old path names no file: missing. A text with an embedded NUL would
// reach the system cut short and name another file.
void requireWellFormed(const QString &oldPath, const QString &newPath)
{
    if (oldPath.isEmpty())
        throw KivoError(ErrCode::FileNotFound, describe(oldPath, newPath));
    if (IsMalformedPath(oldPath) || IsMalformedPath(newPath))
        throw KivoError(ErrCode::PathFileAccess, describe(oldPath, newPath));
}

#ifndef _WIN32

// Temporary names tried before a change of case gives up.
constexpr int kTemporaryAttempts = 8;

// Whether link() failing so means that the file system makes no hard links.
bool noHardLinks(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
}

int checkThenRename(const QByteArray &from, const QByteArray &to)
{
    // The file system has neither an exclusive rename nor hard links (some
    // network and removable-media file systems): look for the new name,
    // then rename. A file that another program creates under that name
    // between the two steps would be replaced; such a file system offers no
    // way to prevent that.
    struct stat st
    {
    };
    // A missing source is told as such, as rename() itself would.
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int linkThenUnlink(const QByteArray &from, const QByteArray &to)
{
    // A second name for the file, then the old one removed. link() fails
    // when the new name is taken, so nothing is replaced.
    if (::link(from.constData(), to.constData()) != 0) {
        const int err = errno;
        return noHardLinks(err) ? checkThenRename(from, to) : err;
    }
    if (::unlink(from.constData()) != 0) {
        const int err = errno;
        // The file keeps the one name it had.
        ::unlink(to.constData());
        return err;
    }
    return 0;
}

int exclusiveRename(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    // EINVAL: the file system refuses the flag; ENOSYS: the kernel has no
    // renameat2.
    return err == EINVAL || err == ENOSYS ? linkThenUnlink(from, to) : err;
}

// One rename that never replaces: 0, or the errno of the failure.
int moveNoReplace(const QByteArray &from, const QByteArray &to, RenameMethod first)
{
    switch (first) {
    case RenameMethod::Exclusive:
        return exclusiveRename(from, to);
    case RenameMethod::HardLink:
        return linkThenUnlink(from, to);
    case RenameMethod::CheckFirst:
        return checkThenRename(from, to);
    }
    return EINVAL;
}

// True when both names lead to one file (device and inode), links not followed.
bool sameEntry(const QByteArray &a, const QByteArray &b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The new name already leads to the file itself: a change of case on a file
// system that ignores case (or another spelling of the same path). Such a
// system takes a rename onto the file itself as done and keeps the old
// spelling, so the file goes to a free temporary name in the new name's
// folder first, then to the new name. Where the new name turns out to be a
// name of its own (a hard link to the file on a system that keeps case), the
// file goes back to its old name and the new name counts as taken.
int renameThroughTemporary(const QByteArray &from, const QByteArray &to, RenameMethod first, const QString &what)
{
    const QByteArray folder = to.left(to.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const QByteArray temporary =
            folder + ".kivo-rename-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        int err = moveNoReplace(from, temporary, first);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return err;
        err = moveNoReplace(temporary, to, first);
        if (err == 0)
            return 0;
        const int back = moveNoReplace(temporary, from, first);
        if (back != 0) {
            throw KivoError(errorCodeFromErrno(back, Target::File), what + QStringLiteral(" (the file is now ") +
                                                                        QFile::decodeName(temporary) +
                                                                        QStringLiteral(")"));
        }
        return err;
    }
    return EEXIST;
}

int errorCode(int err, const QByteArray &from)
{
    if (err != ENOENT)
        return errorCodeFromErrno(err, Target::File);
    // With the source there, a folder of the new path is what is missing.
    struct stat st
    {
    };
    return ::lstat(from.constData(), &st) == 0 ? errorCodeFromErrno(err, Target::Folder) : ErrCode::FileNotFound;
}

#else

int errorCode(DWORD err, const QString &oldPath)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
        return ErrCode::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
        // With the source there, a folder of the new path is what is missing.
        return QFileInfo::exists(oldPath) ? ErrCode::PathNotFound : ErrCode::FileNotFound;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return ErrCode::FileExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return ErrCode::PermissionDenied;
    case ERROR_NOT_READY:
        return ErrCode::DiskNotReady;
    default:
        return ErrCode::PathFileAccess;
    }
}

#endif

} // namespace

#ifndef _WIN32

void RenameNoReplace(const QString &oldPath, const QString &newPath, RenameMethod first)
{
    const QString what = describe(oldPath, newPath);
    requireWellFormed(oldPath, newPath);
    const QByteArray from = QFile::encodeName(oldPath);
    const QByteArray to = QFile::encodeName(newPath);
    int err = moveNoReplace(from, to, first);
    if (err == EEXIST && sameEntry(from, to))
        err = from == to ? 0 : renameThroughTemporary(from, to, first, what);
    if (err != 0)
        throw KivoError(errorCode(err, from), what);
}

void RenameNoReplace(const QString &oldPath, const QString &newPath)
{
    RenameNoReplace(oldPath, newPath, RenameMethod::Exclusive);
}

#else

void RenameNoReplace(const QString &oldPath, const QString &newPath)
{
    requireWellFormed(oldPath, newPath);
    const std::wstring from = QDir::toNativeSeparators(oldPath).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(newPath).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING a file under the new name makes the
    // move fail; a change of case only names the file itself and renames it.
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails and the
    // file stays where it was.
    if (::MoveFileExW(from.c_str(), to.c_str(), 0))
        return;
    throw KivoError(errorCode(::GetLastError(), oldPath), describe(oldPath, newPath));
}

#endif
