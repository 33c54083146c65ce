/*
 * Holds the lock through one descriptor, open from constructor to destructor, so tryTake and give
 * act on the same open file.
 */
#include "ProcessLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProcessLock::ProcessLock(const QString &path)
    : m_handle(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
}

ProcessLock::~ProcessLock()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

bool ProcessLock::isOpen() const
{
    return m_handle >= 0;
}

bool ProcessLock::tryTake(Kind kind)
{
    if (m_handle < 0)
        return false;
    // LOCK_NB makes a lock held elsewhere fail at once; only a call interrupted by a signal is
    // repeated.
    int result;
    do
        result = ::flock(int(m_handle), (kind == Kind::Alone ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (result != 0 && errno == EINTR);
    m_held = result == 0;
    return m_held;
}

void ProcessLock::give()
{
    if (m_held)
        ::flock(int(m_handle), LOCK_UN);
    m_held = false;
}
