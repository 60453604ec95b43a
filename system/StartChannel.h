// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

// The local socket over which a later start hands its paths to the running
// program, beside the instance lock in the user's runtime folder.
QString StartChannelName();

// Sends the paths to the program listening on the channel; false when none
// listens or the paths could not be delivered. Every wait is bounded.
bool SendStartPaths(const QStringList &paths);

// Listens on the channel and hands each delivery's paths to `onPaths`, on
// the user-interface thread.
class StartChannelServer : public QObject
{
public:
    explicit StartChannelServer(std::function<void(const QStringList &)> onPaths, QObject *parent = nullptr);
    // Takes the channel over (a socket left by a program that ended is
    // removed first); false when it cannot listen.
    bool Listen();

private:
    void accept();

    std::function<void(const QStringList &)> m_onPaths;
    QLocalServer *m_server = nullptr;
};
