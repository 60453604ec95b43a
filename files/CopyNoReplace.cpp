// SPDX-License-Identifier: MIT
#include "files/CopyNoReplace.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"
#include "files/RenameNoReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

namespace {

// Bytes read and written at a time.
constexpr qint64 kChunk = qint64(1) << 20;

QString describe(const QString &source, const QString &target)
{
    return source + QStringLiteral(" => ") + target;
}

// The code of a failed step on a file; without an errno from the system
// (Windows) a general file access error.
[[noreturn]] void fail(Target target, const QString &what)
{
#ifdef Q_OS_WIN
    throw KivoError(ErrCode::PathFileAccess, what);
#else
    const int err = errno;
    throw KivoError(err == 0 ? ErrCode::PathFileAccess : errorCodeFromErrno(err, target), what);
#endif
}

void requireWellFormed(const QString &source, const QString &target)
{
    if (source.isEmpty())
        throw KivoError(ErrCode::FileNotFound, describe(source, target));
    if (target.isEmpty() || IsMalformedPath(source) || IsMalformedPath(target))
        throw KivoError(ErrCode::PathFileAccess, describe(source, target));
}

// A name already taken is refused before any byte is copied: the source
// itself is 70, another file 58. A dangling link counts as taken.
void requireFreeTarget(const QString &source, const QString &target)
{
    const QFileInfo there(target);
    if (!there.exists() && !there.isSymLink())
        return;
    const QString canonical = there.canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(source).canonicalFilePath())
        throw KivoError(ErrCode::PermissionDenied, describe(source, target));
    throw KivoError(ErrCode::FileExists, describe(source, target));
}

void openSource(QFile &in, const QString &what)
{
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        fail(Target::File, what);
}

// The temporary file beside the target; removed when it goes out of scope
// unless it has become the target.
void openTemporary(QTemporaryFile &out, const QString &target, const QString &what)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw KivoError(ErrCode::PathNotFound, what);
    out.setFileTemplate(folder + QStringLiteral("/.kivo-copy-XXXXXX"));
    errno = 0;
    if (!out.open())
        fail(Target::Folder, what);
}

void copyBytes(QFile &in, QFile &out, const CopyProgress &progress, const QString &what)
{
    const qint64 total = in.size();
    qint64 copied = 0;
    QByteArray buffer(int(kChunk), Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got < 0)
            fail(Target::File, what);
        if (got == 0)
            break;
        errno = 0;
        if (out.write(buffer.constData(), got) != got || !out.flush())
            fail(Target::Folder, what);
        copied += got;
        if (progress)
            progress(copied, total);
    }
}

// The source's modification time and permission bits on the copy.
void keepTimesAndPermissions(const QFile &in, QFile &out, const QString &what)
{
    const QFileInfo info(in.fileName());
    errno = 0;
    if (!out.setFileTime(info.lastModified(), QFileDevice::FileModificationTime) ||
        !out.setPermissions(info.permissions()))
        fail(Target::Folder, what);
}

} // namespace

void CopyNoReplace(const QString &source, const QString &target, const CopyProgress &progress)
{
    const QString what = describe(source, target);
    requireWellFormed(source, target);
    requireFreeTarget(source, target);
    QFile in(source);
    openSource(in, what);
    QTemporaryFile out;
    openTemporary(out, target, what);
    copyBytes(in, out, progress, what);
    keepTimesAndPermissions(in, out, what);
    out.close();
    if (out.error() != QFileDevice::NoError)
        fail(Target::Folder, what);
    // The complete copy takes the target name; a file that has appeared
    // there meanwhile stays (58) and the temporary file goes.
    RenameNoReplace(out.fileName(), target);
    out.setAutoRemove(false);
}
