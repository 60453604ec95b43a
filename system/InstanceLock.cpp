// SPDX-License-Identifier: MIT
#include "system/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString LockFileInstance::LockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("kivo.lock"));
}

LockFileInstance::LockFileInstance()
    : m_lock(std::make_unique<QLockFile>(LockPath()))
{
    // A lock left by a crashed instance is taken over: QLockFile checks
    // whether the process that wrote it still runs.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
}

LockFileInstance::~LockFileInstance() = default;

bool LockFileInstance::OtherInstanceRunning()
{
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return !m_held;
}
