// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio server with a null sink, run as a child process for
// the length of a test: its own HOME and runtime folder in a temporary folder,
// reached through a socket there. Stopped by its process id when destroyed.
class PulseTestServer
{
public:
    PulseTestServer();
    ~PulseTestServer();
    PulseTestServer(const PulseTestServer &) = delete;
    PulseTestServer &operator=(const PulseTestServer &) = delete;

    // Starts the server and waits until it takes connections; false, with the
    // reason in why, when no server can run here.
    bool Start(QString *why);
    // The value for PULSE_SERVER.
    QString address() const;
    // A file the clients may keep their cookie in (PULSE_COOKIE).
    QString cookiePath() const;
    // Plays silence into the sink from a second child process: a null sink
    // with no stream sleeps for up to two seconds at a time, which would stall
    // the first sound by as much.
    bool KeepSinkAwake(QString *why);
    // Freezes and thaws the server, as a server that stops answering.
    void Pause();
    void Resume();
    qint64 pid() const { return m_server.processId(); }

private:
    QProcessEnvironment ChildEnvironment() const;
    static void Stop(QProcess &process);

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_silence;
};
