// SPDX-License-Identifier: MIT
#include "PulseTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace {

// Runs pulseaudio as a foreground child and, on request, a pacat child that feeds silence into its
// null sink. Both take their environment from ChildEnvironment, and the socket, cookie and home
// paths all lie in the one temporary folder. Start has to succeed before KeepSinkAwake, because
// pacat connects to the socket the server makes. Each of the two returns false and fills in the
// reason on failure. The destructor ends the client, thaws the server and then ends it.
constexpr int kStartSeconds = 10;
// The null sink renders in blocks of up to two seconds while it has no stream.
constexpr int kWakeMs = 2200;

QString SocketPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("native"));
}

} // namespace

PulseTestServer::PulseTestServer()
{
    // Both programs report errors on stderr; merging the channels lets readAll() put that text
    // into the failure reason.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_silence.setProcessChannelMode(QProcess::MergedChannels);
}

PulseTestServer::~PulseTestServer()
{
    Stop(m_silence);
    // A process halted by SIGSTOP does not act on SIGTERM until it continues. Without this, ending
    // a paused server would use up the whole wait in Stop and then need a kill.
    Resume();
    Stop(m_server);
}

bool PulseTestServer::Start(QString *why)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        // pipewire-pulse serves the user's session only; a private server
        // with a null sink needs the pulseaudio program.
        *why = QStringLiteral("no pulseaudio program on PATH (install the pulseaudio package where no "
                              "pipewire-pulse runs; a private PipeWire server is not started)");
        return false;
    }
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("home")) ||
        !QDir(m_dir.path()).mkpath(QStringLiteral("runtime"))) {
        *why = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    // A runtime folder is meant to be open to its owner alone, so this is set before the server
    // first uses it.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_server.setProcessEnvironment(ChildEnvironment());
    m_server.setWorkingDirectory(m_dir.path());
    // With -n the default script is skipped and only the two modules named here are loaded.
    // Staying in the foreground keeps the server our direct child, so its state, process id and
    // signals are the server's own. The negative idle time stops it from leaving while no client
    // is connected, and anonymous access means clients need no matching cookie.
    m_server.start(program,
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disable-shm"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--no-cpu-limit"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(SocketPath(m_dir))});
    if (!m_server.waitForStarted()) {
        *why = QStringLiteral("pulseaudio does not start: ") + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    // waitForStarted() only tells that the program runs. The socket appears later, once the
    // protocol module is loaded.
    while (!QFileInfo::exists(SocketPath(m_dir))) {
        // A server that exits early ends the wait at once instead of after the full ten seconds.
        if (m_server.state() != QProcess::Running || deadline.hasExpired()) {
            *why = QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_server.readAll());
            Stop(m_server);
            return false;
        }
        // Serves as the pause between looks at the socket. It returns early if the server ends,
        // and lets QProcess notice that without an event loop.
        m_server.waitForFinished(50);
    }
    return true;
}

QString PulseTestServer::address() const
{
    return QStringLiteral("unix:") + SocketPath(m_dir);
}

QString PulseTestServer::cookiePath() const
{
    return m_dir.filePath(QStringLiteral("client-cookie"));
}

bool PulseTestServer::KeepSinkAwake(QString *why)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pacat"));
    if (program.isEmpty()) {
        *why = QStringLiteral("no pacat program on PATH");
        return false;
    }
    // ChildEnvironment drops PULSE_SERVER, so the client is given the private address here.
    QProcessEnvironment env = ChildEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), address());
    env.insert(QStringLiteral("PULSE_COOKIE"), cookiePath());
    m_silence.setProcessEnvironment(env);
    // This never runs out, so pacat keeps playing until it is stopped, and zero samples are
    // silence.
    m_silence.setStandardInputFile(QStringLiteral("/dev/zero"));
    m_silence.start(program, {QStringLiteral("--playback"), QStringLiteral("--raw"),
                              QStringLiteral("--latency-msec=20"), QStringLiteral("--client-name=silence")});
    if (!m_silence.waitForStarted()) {
        *why = QStringLiteral("pacat does not start: ") + m_silence.errorString();
        return false;
    }
    // Outlasts a block of up to 2000 ms that the sink may have begun before the stream came. The
    // state check after it also catches a pacat that started but could not stay connected.
    QThread::msleep(kWakeMs);
    if (m_silence.state() != QProcess::Running) {
        *why = QStringLiteral("pacat ended: ") + QString::fromLocal8Bit(m_silence.readAll());
        return false;
    }
    return true;
}

void PulseTestServer::Pause()
{
    // Without a running process the id is 0, and kill() with 0 would signal the test's own process
    // group.
    if (m_server.state() == QProcess::Running)
        ::kill(pid_t(m_server.processId()), SIGSTOP);
}

void PulseTestServer::Resume()
{
    // Continuing a server that was not paused does no harm, so the destructor calls this without
    // asking.
    if (m_server.state() == QProcess::Running)
        ::kill(pid_t(m_server.processId()), SIGCONT);
}

QProcessEnvironment PulseTestServer::ChildEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tests set this variable in their own process, and the copy taken above may carry the
    // address of an earlier server.
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    // Keep the server off the desktop's session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + m_dir.filePath("no-bus"));
    return env;
}

void PulseTestServer::Stop(QProcess &process)
{
    // Also covers a process that was never started, so the destructor may call this whatever Start
    // did.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        // Comes after three seconds of grace and works on a halted process too. The second wait
        // collects the ended child.
        process.kill();
        process.waitForFinished(3000);
    }
}
