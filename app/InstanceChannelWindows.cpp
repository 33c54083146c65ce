/*
 * Does the channel's work with QLocalServer and QLocalSocket. The server answers from signals and
 * so needs its thread's event loop, while the asking side blocks in the waitFor calls. The
 * server's disconnect marks the end of the answer.
 */
#include "InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <windows.h>

struct InstanceServer::Listener {
    QLocalServer server;
};

InstanceServer::InstanceServer(std::function<QByteArray(const QByteArray &)> answer, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
{
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &name)
{
    close();
    auto listener = std::make_unique<Listener>();
    QLocalServer *const server = &listener->server;
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                socket->write(m_answer(socket->readAll()));
                // Data still to be written goes out before the socket closes; disconnected then
                // comes, and the socket deletes itself.
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // The handler is connected before listening starts. On failure the local listener is destroyed
    // and m_listener stays empty.
    if (!server->listen(name))
        return false;
    m_listener = std::move(listener);
    return true;
}

void InstanceServer::close()
{
    m_listener.reset();
}

std::optional<QByteArray> AskRunningCopy(const QString &name, const QByteArray &request, int answerMs)
{
    QLocalSocket socket;
    socket.setServerName(name);
    socket.connectToServer();
    if (!socket.waitForConnected(200))
        return std::nullopt;
    // Windows lets the running copy come to the front only with this
    // start's leave, given to the pipe's server process.
    ULONG running = 0;
    if (::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &running))
        ::AllowSetForegroundWindow(DWORD(running));
    socket.write(request);
    socket.waitForBytesWritten(500);
    QByteArray answer;
    const QDeadlineTimer deadline(answerMs);
    // Ends when the server disconnects or the remaining time is used up, whichever is first.
    while (socket.state() == QLocalSocket::ConnectedState
           && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    // Bytes that came together with the disconnect may still be in the buffer after the loop, so
    // it is read once more.
    return answer + socket.readAll();
}
