// SPDX-License-Identifier: MIT
#include "system/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Turns SIGTERM, SIGHUP and the session manager's request into one call of the callback. The
// handler only writes a byte to a pipe; the notifier on the read end then runs ended() from the
// event loop. The first end, or destruction, puts the default signal actions back.
constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The write end of the watcher's pipe, read by the signal handler; -1 while
// no watcher exists.
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void onSignal(int)
{
    // write() may change errno under the code the signal interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    // The pipe is non-blocking: when it is full, an end is already pending.
    [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
    errno = savedErrno;
}
#endif

} // namespace

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject *parent)
    : QObject(parent)
    , m_onEnd(std::move(onEnd))
{
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { ended(); },
            Qt::DirectConnection);
    }
#ifdef Q_OS_UNIX
    Q_ASSERT(gWriteEnd == -1);
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SessionEnd: no pipe for the termination signals (%s)", std::strerror(errno));
        return;
    }
    // Set before the handlers are installed, so the first signal already finds the pipe.
    gWriteEnd = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
        }
        ended();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}

SessionEnd::~SessionEnd()
{
    restoreSignals();
#ifdef Q_OS_UNIX
    m_notifier.reset();
    for (const int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
#endif
}

void SessionEnd::ended()
{
    if (m_ended)
        return;
    // Set before the callback, so an end arriving while it runs is ignored.
    m_ended = true;
    restoreSignals();
    m_onEnd();
}

void SessionEnd::restoreSignals()
{
#ifdef Q_OS_UNIX
    // Without a pipe both values are -1 and equal; the second test then leaves the signals alone.
    if (gWriteEnd != m_pipe[1] || m_pipe[1] < 0)
        return;
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    // Cleared last, so the handler does not write to -1.
    gWriteEnd = -1;
#endif
}
