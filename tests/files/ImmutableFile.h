// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Marks a file immutable while it lives (the file system's "i" attribute):
// nobody, root included, may rename, move or remove it then. Tests run as
// root, for whom permissions alone stop nothing. Not every file system or
// user may set the mark; ok() says whether it is set.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool ok() const { return m_set; }

private:
    bool setMark(bool on) const;

    QString m_path;
    bool m_set = false;
};
