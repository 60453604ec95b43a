// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>

// A read-only memory map of a whole open file that survives the file being
// cut short by another program while it is mapped. Reading a page past the
// file's new end would otherwise raise SIGBUS and end the program; here such
// pages read as zeros and `CutShort` tells, so that the reader can refuse
// what it read. Elsewhere than Linux the system refuses to shorten a mapped
// file, and the map is Qt's.
class MappedFile
{
public:
    explicit MappedFile(QFile &file);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // Null when the file could not be mapped (empty, unreadable, or too many
    // maps open at once); the caller then reads the file another way.
    uchar *Data() const { return m_data; }
    qint64 Size() const { return m_size; }
    // Whether a part of the mapping was read after the file lost it.
    bool CutShort() const;

private:
    QFile &m_file;
    uchar *m_data = nullptr;
    qint64 m_size = 0;
    int m_slot = -1;
};
