// SPDX-License-Identifier: MIT
#include "system/StartChannel.h"

#include "system/InstanceLock.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace {

constexpr int WaitMs = 2000;
// A delivery longer than this is not paths a start was given: it is dropped.
constexpr qint64 MaxDeliveryBytes = 1024 * 1024;

QStringList pathsOf(const QByteArray &bytes)
{
    QStringList paths;
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            paths.append(QString::fromUtf8(line));
    }
    return paths;
}

} // namespace

QString StartChannelName()
{
    return QFileInfo(LockFileInstance::LockPath()).absolutePath() + QStringLiteral("/kivo.socket");
}

bool SendStartPaths(const QStringList &paths)
{
    QLocalSocket socket;
    socket.connectToServer(StartChannelName(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(paths.join(QLatin1Char('\n')).toUtf8());
    socket.write("\n");
    const bool written = socket.waitForBytesWritten(WaitMs) && socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(WaitMs);
    return written;
}

StartChannelServer::StartChannelServer(std::function<void(const QStringList &)> onPaths, QObject *parent)
    : QObject(parent)
    , m_onPaths(std::move(onPaths))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] { accept(); });
}

bool StartChannelServer::Listen()
{
    QLocalServer::removeServer(StartChannelName());
    return m_server->listen(StartChannelName());
}

void StartChannelServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
            received->append(socket->readAll());
            if (received->size() > MaxDeliveryBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            received->append(socket->readAll());
            const QStringList paths = received->size() > MaxDeliveryBytes ? QStringList() : pathsOf(*received);
            socket->deleteLater();
            if (!paths.isEmpty())
                m_onPaths(paths);
        });
    }
}
