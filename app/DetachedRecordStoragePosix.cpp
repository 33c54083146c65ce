#include "DetachedRecordStorage.h"

#include "app/AppendTurn.h"
#include "rules/FileRecordStorage.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Call = DetachedRecordStorage::Call;
using Answer = DetachedRecordStorage::Answer;

bool SendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReceiveAll(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// A message: its length, then its bytes.
bool SendMessage(int fd, const QByteArray &message)
{
    const quint64 length = quint64(message.size());
    return SendAll(fd, reinterpret_cast<const char *>(&length), sizeof length)
        && SendAll(fd, message.constData(), size_t(message.size()));
}

bool ReceiveMessage(int fd, QByteArray &message)
{
    quint64 length = 0;
    if (!ReceiveAll(fd, reinterpret_cast<char *>(&length), sizeof length) || length > (quint64(1) << 31))
        return false;
    message.resize(qsizetype(length));
    return ReceiveAll(fd, message.data(), size_t(length));
}

[[noreturn]] void Serve(int fd, const QString &turnLock)
{
    AppendTurn turn(turnLock);
    FileRecordStorage files;
    QByteArray message;
    while (ReceiveMessage(fd, message)) {
        Call call;
        QDataStream in(message);
        in >> call.kind >> call.path >> call.other >> call.from >> call.count >> call.bytes;
        turn.take(call.kind == DetachedRecordStorage::Append);
        const Answer answer = DetachedRecordStorage::perform(files, call);
        turn.give();
        QByteArray reply;
        QDataStream out(&reply, QIODevice::WriteOnly);
        out << answer.result << answer.number << answer.bytes;
        if (!SendMessage(fd, reply))
            break;
    }
    // Nothing of the program's is to run here: no exit handlers, no flush.
    ::_exit(0);
}

} // namespace

struct DetachedRecordStorage::Helper {
    int socket = -1;
    std::mutex mutex; // one call at a time on the socket
};

DetachedRecordStorage::DetachedRecordStorage(const QString &turnLock)
    : m_helper(std::make_unique<Helper>())
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return; // every call then fails as a disk that cannot be reached
    const pid_t program = ::getpid();
    const pid_t helper = ::fork();
    if (helper == 0) {
        // It ends with the program: at once where its call waits in a way a
        // signal ends (a FIFO, a lock), else as soon as the call returns (a
        // share that hangs), and only then lets the next copy's helper go on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(0);
        // Of the program's files the helper keeps none: a socket or pipe of
        // another's held open here would never see its end.
        const int quiet = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (int standard = 0; standard < 3 && quiet >= 0; ++standard)
            ::dup2(quiet, standard);
        ::dup2(ends[1], 3);
        ::close_range(4, ~0U, 0);
        Serve(3, turnLock);
    }
    ::close(ends[1]);
    if (helper < 0) {
        ::close(ends[0]);
        return;
    }
    m_helper->socket = ends[0];
}

DetachedRecordStorage::~DetachedRecordStorage()
{
    if (m_helper->socket >= 0)
        ::close(m_helper->socket);
}

DetachedRecordStorage::Answer DetachedRecordStorage::ask(const Call &call)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << call.kind << call.path << call.other << call.from << call.count << call.bytes;
    const std::lock_guard lock(m_helper->mutex);
    QByteArray reply;
    // A helper that is gone is a disk that cannot be reached.
    if (m_helper->socket < 0 || !SendMessage(m_helper->socket, message)
        || !ReceiveMessage(m_helper->socket, reply))
        return {EIO, 0, {}};
    Answer answer;
    QDataStream in(reply);
    in >> answer.result >> answer.number >> answer.bytes;
    return answer;
}
