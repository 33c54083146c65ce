#include "SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {
constexpr char RaiseRequest[] = "raise\n";
}

QString InstanceName()
{
    // Per user, as a desktop session is.
    return QStringLiteral("Toriva_Miltoa-%1").arg(::getuid());
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(RaiseRequest))
                    emit raiseRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::becomeFirst()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(m_name + QStringLiteral(".lock")));
    // A lock whose process is gone is taken over at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_listening = m_server.listen(m_name);
        return true;
    }
    // The running copy listens right after it takes the lock; a start in the
    // same instant tries a little longer before it gives up on it.
    QLocalSocket socket;
    socket.setServerName(m_name);
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    for (int attempt = 0; attempt < 5; ++attempt) {
        socket.connectToServer();
        if (socket.waitForConnected(200)) {
            socket.write(RaiseRequest);
            socket.waitForBytesWritten(500);
            socket.waitForDisconnected(300);
            return false;
        }
        socket.abort();
        QThread::msleep(100);
    }
    // A running copy that cannot be reached cannot be brought to the front;
    // rather than refuse to start without a word, this copy runs on its own.
    return true;
}
