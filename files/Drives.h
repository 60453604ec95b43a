// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Drives are the roots of the mounted volumes, in native separators ("/",
// "/media/usb"; "C:\" on Windows).

// Where the lists get the drives from; MountedDrives unless a test sets
// its own roots.
using DriveSource = std::function<QStringList()>;

// The roots of the mounted volumes worth offering, sorted by root path. The
// file system root is always among them; system mounts (proc, sysfs,
// cgroup, devpts, memory-backed file systems, snap images, ...) are left out.
QStringList MountedDrives();

// The drive that holds the path: the longest of the drives that contains it,
// compared by path components, without following links. A path (missing or
// not) that lies on none of them gives its own root ("/"). The empty text
// for a malformed path.
QString DriveOf(const QString &path, const QStringList &drives);

// DriveOf over the mounted drives.
QString DriveOf(const QString &path);

// Throws unless the drive's root can be listed: a root that is gone 68, one
// that is there but cannot be read (no medium, input/output error) 71.
void RequireReadyDrive(const QString &root);
