// SPDX-License-Identifier: MIT
#include "TrashHome.h"

#include <QDir>
#include <QFile>

// Keeps the old HOME and puts it back on destruction; a separate flag tells a variable that was
// unset from one that was empty.
TrashHome::TrashHome(const QString &root, const QString &dataHome)
    : m_oldHome(qgetenv("HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("HOME"))
    , m_dataHome(dataHome)
{
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
}

TrashHome::~TrashHome()
{
    if (m_hadHome)
        qputenv("HOME", m_oldHome);
    else
        qunsetenv("HOME");
}
