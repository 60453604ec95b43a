// SPDX-License-Identifier: MIT
#include "ImmutableFile.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Sets the immutable mark on construction and clears it on destruction, but only if setting it
// succeeded.
ImmutableFile::ImmutableFile(const QString &path)
    : m_path(path)
{
    m_set = setMark(true);
}

ImmutableFile::~ImmutableFile()
{
    if (m_set)
        setMark(false);
}

bool ImmutableFile::setMark(bool on) const
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags were read first and only this bit changes, so the file's other attributes
        // survive being written back.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
