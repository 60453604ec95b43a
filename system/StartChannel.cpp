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
    socket.connectToServer(StartChannelName(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(WaitMs))
        return false;
    // The paths, one a line; an empty line ends the delivery.
    socket.write(paths.join(QLatin1Char('\n')).toUtf8());
    socket.write("\n\n");
    const bool written = socket.waitForBytesWritten(WaitMs) && socket.bytesToWrite() == 0;
    // The running program answers once it has opened the paths, so that the
    // start that handed them over ends after they are on show.
    if (written)
        socket.waitForReadyRead(WaitMs);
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
        const auto delivered = std::make_shared<bool>(false);
        // Opens what arrived, once: at the empty line that ends a delivery,
        // or when the sender leaves without one.
        const auto deliver = [this, received, delivered] {
            if (*delivered)
                return false;
            *delivered = true;
            const QStringList paths = received->size() > MaxDeliveryBytes ? QStringList() : pathsOf(*received);
            if (!paths.isEmpty())
                m_onPaths(paths);
            return true;
        };
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received, deliver] {
            received->append(socket->readAll());
            if (received->size() > MaxDeliveryBytes) {
                socket->abort();
                return;
            }
            if (received->endsWith("\n\n") && deliver()) {
                socket->write("\n");
                socket->flush();
                socket->disconnectFromServer();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [socket, received, deliver] {
            received->append(socket->readAll());
            deliver();
            socket->deleteLater();
        });
    }
}
