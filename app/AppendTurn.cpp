/*
 * Tries the lock every 20 ms until it is taken or 120000 ms have passed; with a lock that is not
 * open, take returns at once.
 */
#include "AppendTurn.h"

#include <QDeadlineTimer>
#include <QThread>

AppendTurn::AppendTurn(const QString &path)
    : m_lock(path)
{
}

void AppendTurn::take(bool alone)
{
    if (!m_lock.isOpen() || m_gaveUp)
        return;
    const ProcessLock::Kind kind = alone ? ProcessLock::Kind::Alone : ProcessLock::Kind::Shared;
    for (QDeadlineTimer deadline(TurnWaitMs); !m_lock.tryTake(kind);) {
        if (deadline.hasExpired()) {
            m_gaveUp = true;
            return;
        }
        QThread::msleep(20);
    }
}

void AppendTurn::give()
{
    m_lock.give();
}
