// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSessionManager;
class QSocketNotifier;

// Tells the program once that the session ends: on SIGTERM, on SIGHUP, or
// when the session manager asks it to commit its data. The signals are taken
// through a pipe written by the signal handler, so the program's answer runs
// on the user-interface thread like any other event. After the first end the
// two signals are back at their default, so a second one ends the process.
// One watcher may exist at a time.
class SessionEnd : public QObject
{
public:
    explicit SessionEnd(std::function<void()> onEnd, QObject *parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    void ended();
    void restoreSignals();

    std::function<void()> m_onEnd;
    bool m_ended = false;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
