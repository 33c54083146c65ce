#include "DetachedRecordStorage.h"

#include "rules/FileRecordStorage.h"

#include <QDeadlineTimer>
#include <QDir>

#include <mutex>

#include <windows.h>

namespace {

// Whether another copy's append is under way: an append holds the turn
// alone, every other call waits for it. A copy that waited in vain once (an
// append on a share that hangs for good) waits no more. The lock is the
// turn file's first byte; a process that ends lets go of it.
class Turn
{
public:
    explicit Turn(const QString &path)
        : m_file(::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                               GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~Turn()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_file);
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;
    void take(bool alone)
    {
        if (m_file == INVALID_HANDLE_VALUE || m_gaveUp)
            return;
        const DWORD flags = (alone ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
        for (QDeadlineTimer deadline(TurnWaitMs);;) {
            OVERLAPPED first{};
            if (::LockFileEx(m_file, flags, 0, 1, 0, &first)) {
                m_held = true;
                return;
            }
            if (deadline.hasExpired()) {
                m_gaveUp = true;
                return;
            }
            ::Sleep(20);
        }
    }
    void give()
    {
        if (!m_held)
            return;
        OVERLAPPED first{};
        ::UnlockFileEx(m_file, 0, 1, 0, &first);
        m_held = false;
    }

private:
    // Longer than a share's own time limit on a call, which fails it.
    static constexpr int TurnWaitMs = 120000;
    HANDLE m_file;
    bool m_held = false;
    bool m_gaveUp = false;
};

} // namespace

struct DetachedRecordStorage::Helper {
    explicit Helper(const QString &turnLock)
        : turn(turnLock)
    {
    }
    std::mutex mutex; // one call at a time, as through the helper process
    Turn turn;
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
    m_helper->turn.take(call.kind == Append);
    Answer answer = perform(m_helper->files, call);
    m_helper->turn.give();
    return answer;
}
