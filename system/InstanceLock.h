// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Tells whether another process of the program is running for this user.
class IInstanceLock
{
public:
    virtual ~IInstanceLock() = default;
    virtual bool OtherInstanceRunning() = 0;
};

// Every instance tries to hold one lock file in the user's runtime folder;
// the instance that holds it is the first, and later ones see it as taken.
class LockFileInstance : public IInstanceLock
{
public:
    LockFileInstance();
    ~LockFileInstance() override;
    bool OtherInstanceRunning() override;
    static QString LockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
