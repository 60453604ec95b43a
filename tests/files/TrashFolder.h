// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// What a trash's information file says about a trashed file.
struct TrashInfo
{
    bool valid = false;
    QString path;
    QDateTime deletionDate;
};

// A freedesktop trash folder ("…/Trash" with "files" and "info") as a file
// manager reads it.
class TrashFolder
{
public:
    explicit TrashFolder(const QString &root);

    // The names of the trashed files.
    QStringList files() const;
    QByteArray contents(const QString &name) const;
    // The information file of a trashed file: its original path (decoded)
    // and its deletion date.
    TrashInfo info(const QString &name) const;

private:
    QString m_root;
};
