// SPDX-License-Identifier: MIT
#include "files/Drives.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Decides which mounted volumes count as drives, which drive holds a path, and whether a root can
// be read. MountedDrives filters the volumes by file system type and by place, reading them anew
// on each call. DriveOf matches a cleaned path against the roots as text, and RequireReadyDrive
// asks the system about a single root.
bool IsSystemFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> system = {
        "proc",       "sysfs",      "cgroup",    "cgroup2", "devpts",          "devtmpfs",   "tmpfs",
        "ramfs",      "securityfs", "pstore",    "debugfs", "tracefs",         "configfs",   "fusectl",
        "mqueue",     "hugetlbfs",  "bpf",       "autofs",  "binfmt_misc",     "efivarfs",   "nsfs",
        "rpc_pipefs", "squashfs",   "selinuxfs", "overlay", "fuse.gvfsd-fuse", "fuse.portal"};
    return system.contains(type);
}

bool IsUnder(const QString &root, const QString &path)
{
    if (path == root)
        return true;
    if (!path.startsWith(root))
        return false;
    // A match must end at a separator: "/media/usb" does not hold "/media/usb2", where the
    // character at position 10 is "2". A root such as "/" already ends in one.
    return root.endsWith(QDir::separator()) || path.at(root.size()) == QDir::separator();
}

bool IsSystemPlace(const QString &root)
{
    static const QStringList places = {"/dev", "/proc", "/sys", "/run", "/var/run", "/var/lock", "/snap"};
    // Tested first, because "/run" below would also rule out the disks mounted under "/run/media".
    if (IsUnder("/run/media", root))
        return false;
    return std::any_of(places.begin(), places.end(), [&](const QString &place) { return IsUnder(place, root); });
}

QString LexicalRoot(const QString &cleanPath)
{
    QString path = QDir::fromNativeSeparators(cleanPath);
    // Climbs until a path is its own parent: "/media/usb" gives "/media", then "/".
    for (QString up = QFileInfo(path).path(); up != path; up = QFileInfo(path).path())
        path = up;
    return QDir::toNativeSeparators(path);
}

} // namespace

QStringList MountedDrives()
{
    QStringList roots{QDir::toNativeSeparators(QDir::rootPath())};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsSystemFileSystem(volume.fileSystemType()))
            continue;
        const QString root = QDir::toNativeSeparators(QDir::cleanPath(volume.rootPath()));
        // Single files bound into place (containers do that) are no drives.
        if (IsSystemPlace(root) || !QFileInfo(volume.rootPath()).isDir())
            continue;
        roots.append(root);
    }
    roots.sort();
    // The root put in at the start is usually reported as a volume too.
    roots.removeDuplicates();
    return roots;
}

QString DriveOf(const QString &path, const QStringList &drives)
{
    if (IsMalformedPath(path))
        return {};
    const QString clean = CleanNativePath(path);
    QString best;
    for (const QString &drive : drives) {
        // With "/" and "/media/usb", the path "/media/usb/a" lies under both and the longer one
        // wins, whatever their order.
        if (drive.size() > best.size() && IsUnder(drive, clean))
            best = drive;
    }
    return best.isEmpty() ? LexicalRoot(clean) : best;
}

QString DriveOf(const QString &path)
{
    return DriveOf(path, MountedDrives());
}

void RequireReadyDrive(const QString &root)
{
    const QByteArray name = QFile::encodeName(QDir::fromNativeSeparators(root));
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int err = errno;
        throw KivoError(err == ENOENT || err == ENOTDIR ? ErrCode::DeviceUnavailable : ErrCode::DiskNotReady, root);
    }
    if (!S_ISDIR(st.st_mode))
        throw KivoError(ErrCode::DeviceUnavailable, root);
    // stat succeeds without read permission on the folder itself, so only opening it shows that it
    // can be listed.
    DIR *dir = ::opendir(name.constData());
    if (!dir)
        throw KivoError(ErrCode::DiskNotReady, root);
    ::closedir(dir);
}
