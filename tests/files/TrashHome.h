// SPDX-License-Identifier: MIT
#pragma once

#include "TrashFolder.h"

#include <QByteArray>
#include <QString>

// Points HOME into a test's home folder while it lives, so that the home
// trash (in the test home's XDG_DATA_HOME) is the trash of files in the
// test's temporary folders, which lie on the same volume.
class TrashHome
{
public:
    // `root` is the test home's folder; `dataHome` its XDG_DATA_HOME.
    TrashHome(const QString &root, const QString &dataHome);
    ~TrashHome();
    TrashHome(const TrashHome &) = delete;
    TrashHome &operator=(const TrashHome &) = delete;

    TrashFolder trash() const { return TrashFolder(m_dataHome + QStringLiteral("/Trash")); }

private:
    QByteArray m_oldHome;
    bool m_hadHome = false;
    QString m_dataHome;
};
