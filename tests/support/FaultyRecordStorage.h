/*
 * Passes each storage call to real files through one private function that can put a fault before
 * or after it. The first hook sees the call's name and path, and a nonzero answer ends the call
 * there; otherwise the real call is made, and the second hook is asked only if that returned 0. An
 * append may first wait on a pair of semaphores, so a test on another thread can act while it
 * hangs.
 */
#pragma once
// Record storage on real files with faults put in, for the delivery's tests.

#include "rules/FileRecordStorage.h"

#include <QSemaphore>

#include <atomic>
#include <functional>
#include <mutex>

// Real files with faults put in: `before` may fail a call before it is made,
// `after` may fail it after it was made (a reply lost on the network), and
// appends may be held until released (a share that hangs).
class FaultyRecordStorage final : public RecordStorage
{
public:
    using Fault = std::function<int(const QString &call, const QString &path)>;
    // Replaces both hooks together: leaving out the second clears an earlier one. A call that has
    // already copied its hooks finishes with the old ones.
    void setFaults(Fault before, Fault after = {})
    {
        const std::lock_guard lock(m_mutex);
        m_before = std::move(before);
        m_after = std::move(after);
    }
    std::atomic<bool> holdAppends{false};
    // Released once for each held append, so acquiring it waits until one is really hanging. That
    // append then needs its own release of releaseAppend; clearing holdAppends does not wake it.
    QSemaphore appendHeld;
    QSemaphore releaseAppend;
    // The room it tells of, in bytes; below 0 the real disk's.
    std::atomic<qint64> room{-1};

    int folderState(const QString &path) override
    {
        return call(QStringLiteral("folderState"), path, [&] { return m_real.folderState(path); });
    }
    int makeFolder(const QString &path) override
    {
        return call(QStringLiteral("makeFolder"), path, [&] { return m_real.makeFolder(path); });
    }
    int read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out) override
    {
        return call(QStringLiteral("read"), path, [&] { return m_real.read(path, from, maxBytes, out); });
    }
    int size(const QString &path, qint64 &size) override
    {
        return call(QStringLiteral("size"), path, [&] { return m_real.size(path, size); });
    }
    int modifiedTime(const QString &path, qint64 &msecsSinceEpoch) override
    {
        return call(QStringLiteral("modifiedTime"), path,
                    [&] { return m_real.modifiedTime(path, msecsSinceEpoch); });
    }
    int freeSpace(const QString &folder, qint64 &bytes) override
    {
        return call(QStringLiteral("freeSpace"), folder, [&] {
            // A room of 0 is told as a full disk, not as unset.
            if (room < 0)
                return m_real.freeSpace(folder, bytes);
            bytes = room;
            return 0;
        });
    }
    int append(const QString &path, const QByteArray &bytes) override
    {
        // The wait comes before the hooks are read, so faults set during the hold apply to this
        // append.
        if (holdAppends) {
            appendHeld.release();
            releaseAppend.acquire();
        }
        return call(QStringLiteral("append"), path, [&] { return m_real.append(path, bytes); });
    }
    int createExclusive(const QString &path) override
    {
        return call(QStringLiteral("createExclusive"), path, [&] { return m_real.createExclusive(path); });
    }
    int remove(const QString &path) override
    {
        return call(QStringLiteral("remove"), path, [&] { return m_real.remove(path); });
    }
    int replace(const QString &path, const QByteArray &bytes) override
    {
        return call(QStringLiteral("replace"), path, [&] { return m_real.replace(path, bytes); });
    }
    int rename(const QString &from, const QString &to) override
    {
        // The hooks are given only the old path.
        return call(QStringLiteral("rename"), from, [&] { return m_real.rename(from, to); });
    }

private:
    int call(const QString &name, const QString &path, const std::function<int()> &real)
    {
        Fault before, after;
        {
            // Copied so that the hooks and the real call run unlocked: a hook may call setFaults
            // without deadlock.
            const std::lock_guard lock(m_mutex);
            before = m_before;
            after = m_after;
        }
        if (before) {
            if (const int error = before(name, path))
                return error;
        }
        const int result = real();
        // If the hook returns 5 after an append, the caller gets 5 though the bytes were written.
        if (!result && after)
            return after(name, path);
        return result;
    }

    FileRecordStorage m_real;
    std::mutex m_mutex;
    Fault m_before, m_after;
};
