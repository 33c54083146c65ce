/*
 * Carries one request and one answer over a local stream socket whose address is a name, not a
 * file. The server side runs from socket notifiers, so its thread needs a running event loop: one
 * notifier accepts connections, and one for each connection gathers the request, sends the answer
 * and closes. Closing the connection is what tells the asking side that the answer is complete.
 * That side uses no event loop and waits in poll until its time is up.
 */
#include "InstanceChannel.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The name in the abstract namespace: no file, gone with the last socket.
bool AbstractAddress(const QString &name, sockaddr_un &address, socklen_t &length)
{
    const QByteArray bytes = name.toUtf8();
    // The leading zero byte takes one place in sun_path, so with Linux's 108 bytes a name may have
    // at most 107 in UTF-8.
    if (bytes.isEmpty() || size_t(bytes.size()) + 1 > sizeof address.sun_path)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
    // An abstract name is as long as this length says, and zeros after it would count as part of
    // it. So the length is exact: a name of 10 bytes gives 2 + 1 + 10 = 13.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    return true;
}

// A request is a few short lines; more is not from a copy of ours.
constexpr qsizetype MaxRequest = 4096;

void CloseQuietly(int fd)
{
    while (::close(fd) != 0 && errno == EINTR) {}
}

} // namespace

// The listening socket and the connections whose request is still coming.
struct InstanceServer::Listener {
    struct Connection {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray request;
    };
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, Connection> connections;

    ~Listener()
    {
        // Each notifier goes before its descriptor is closed, so that none is left watching a
        // closed one.
        for (auto &[connection, state] : connections) {
            state.notifier.reset();
            CloseQuietly(connection);
        }
        notifier.reset();
        if (fd >= 0)
            CloseQuietly(fd);
    }
};

InstanceServer::InstanceServer(std::function<QByteArray(const QByteArray &)> answer, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
{
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString &name)
{
    // The old socket must go first, or binding the same name again would fail as already in use.
    close();
    sockaddr_un address;
    socklen_t length = 0;
    if (!AbstractAddress(name, address, length))
        return false;
    auto listener = std::make_unique<Listener>();
    listener->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener->fd < 0 || ::bind(listener->fd, reinterpret_cast<const sockaddr *>(&address), length) != 0
        || ::listen(listener->fd, 8) != 0)
        return false;
    // The pointer stays good when the unique_ptr is moved into m_listener below. The notifiers
    // belong to the listener, so the lambdas that hold the pointer are not called after it is
    // gone.
    Listener *const l = listener.get();
    listener->notifier = std::make_unique<QSocketNotifier>(listener->fd, QSocketNotifier::Read);
    connect(l->notifier.get(), &QSocketNotifier::activated, this, [this, l] {
        // One signal may stand for several waiting connections; the socket does not block, so the
        // loop ends when none is left.
        for (int connection;
             (connection = ::accept4(l->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
            auto &state = l->connections[connection];
            state.notifier = std::make_unique<QSocketNotifier>(connection, QSocketNotifier::Read);
            connect(state.notifier.get(), &QSocketNotifier::activated, this, [this, l, connection] {
                auto &state = l->connections.at(connection);
                // The limit is checked before each read, so 4096 bytes still allow one more of up
                // to 1024, and a request can reach 5120 before the loop stops.
                for (char buffer[1024]; state.request.size() <= MaxRequest;) {
                    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                    if (n > 0) {
                        state.request.append(buffer, qsizetype(n));
                        continue;
                    }
                    if (n < 0 && errno == EINTR)
                        continue;
                    // With nothing more to read for now, a final newline marks the request as
                    // whole; without one, what came so far stays in the connection's state until
                    // the next signal.
                    if (n < 0 && errno == EAGAIN && !state.request.endsWith('\n'))
                        return; // the rest of the request is still to come
                    break;      // whole, or the other end closed or broke
                }
                const QByteArray answer = m_answer(state.request);
                ::send(connection, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
                // The notifier is in its own signal: it goes when that is done.
                state.notifier->setEnabled(false);
                state.notifier.release()->deleteLater();
                // This ends the life of state, which must not be used below. The entry goes before
                // the descriptor is closed, as a later connection may get the same number.
                l->connections.erase(connection);
                CloseQuietly(connection);
            });
        }
    });
    m_listener = std::move(listener);
    return true;
}

void InstanceServer::close()
{
    m_listener.reset();
}

std::optional<QByteArray> AskRunningCopy(const QString &name, const QByteArray &request, int answerMs)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!AbstractAddress(name, address, length))
        return std::nullopt;
    // Without waiting: a copy that is stuck and no longer takes connections
    // fills its queue, and a later start then is not to wait for it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        CloseQuietly(fd);
        return std::nullopt;
    }
    QByteArray answer;
    const QDeadlineTimer deadline(answerMs);
    // The request must fit into the socket in one send; if not, nothing is waited for and the
    // answer stays empty.
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == ssize_t(request.size())) {
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            // Each round waits only for what is left: of 1000 ms with 300 gone, 700.
            const int polled = ::poll(&ready, 1, int(deadline.remainingTime()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                break;
            answer.append(buffer, qsizetype(n));
        }
    }
    CloseQuietly(fd);
    // Holds whatever came before the end or the deadline, so it may be empty or cut short.
    return answer;
}
