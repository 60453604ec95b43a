// SPDX-License-Identifier: MIT
#include "TrashFolder.h"

#include <QDir>
#include <QFile>
#include <QUrl>

// Reads a trashed file by its name from "files" and its record from "info", going to the disk on
// every call, so changes show at once.
TrashFolder::TrashFolder(const QString &root)
    : m_root(root)
{
}

QStringList TrashFolder::files() const
{
    // Hidden and system entries are included, so dot files and broken links are not missed.
    return QDir(m_root + QStringLiteral("/files"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray TrashFolder::contents(const QString &name) const
{
    QFile file(m_root + QStringLiteral("/files/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TrashInfo TrashFolder::info(const QString &name) const
{
    QFile file(m_root + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    TrashInfo result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Without the header as its first line the record is not read at all and stays invalid.
    if (lines.isEmpty() || lines.first() != "[Trash Info]")
        return result;
    for (const QByteArray &line : lines) {
        if (line.startsWith("Path="))
            result.path = QUrl::fromPercentEncoding(line.mid(5));
        else if (line.startsWith("DeletionDate="))
            result.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
    }
    // Both entries are needed; a path with an unreadable date does not make a valid record.
    result.valid = !result.path.isEmpty() && result.deletionDate.isValid();
    return result;
}
