/*
 * Makes each call directly on the asking thread, with the mutex held first and the turn taken
 * inside it.
 */
#include "DetachedRecordStorage.h"

#include "app/AppendTurn.h"
#include "rules/FileRecordStorage.h"

#include <mutex>

struct DetachedRecordStorage::Helper {
    explicit Helper(const QString &turnLock)
        : turn(turnLock)
    {
    }
    std::mutex mutex; // one call at a time, as through the helper process
    AppendTurn turn;
    FileRecordStorage files;
};

DetachedRecordStorage::DetachedRecordStorage(const QString &turnLock)
    : m_helper(std::make_unique<Helper>(turnLock))
{
}

DetachedRecordStorage::~DetachedRecordStorage() = default;

DetachedRecordStorage::Answer DetachedRecordStorage::ask(const Call &call)
{
    const std::lock_guard lock(m_helper->mutex);
    // Only an append asks for the turn alone. When the wait has run out, take returns without the
    // turn and the call is still made.
    m_helper->turn.take(call.kind == Append);
    Answer answer = perform(m_helper->files, call);
    m_helper->turn.give();
    return answer;
}
