#pragma once
// The record storage of the results folder, its file calls made in a helper
// process. A call on a share that hangs blocks in the kernel until the
// server answers, and a process with a thread stuck there cannot end: here
// only the helper waits, the program's own thread waits on a socket, and
// the program ends at once whatever the share does. The helper ends with
// the program (after its call returns, if one hangs in the share).
//
// The helpers of one user take turns around an append (a file lock): the
// helper of a copy that ended during a hang may still finish an append once
// the share answers, and the next copy's calls wait until then (two minutes
// at most), so that it finds that run delivered rather than writing it
// again.

#include "rules/RecordStorage.h"

#include <mutex>

class DetachedRecordStorage final : public RecordStorage
{
public:
    // Starts the helper; made on the main thread before any other starts
    // (only the calling thread goes on in a forked process, and the helper
    // ends when the thread that made it ends). turnLock: the file whose lock the
    // helpers of one user take turns with.
    explicit DetachedRecordStorage(const QString &turnLock);
    ~DetachedRecordStorage() override;
    DetachedRecordStorage(const DetachedRecordStorage &) = delete;
    DetachedRecordStorage &operator=(const DetachedRecordStorage &) = delete;

    int folderState(const QString &path) override;
    int makeFolder(const QString &path) override;
    int read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out) override;
    int size(const QString &path, qint64 &size) override;
    int modifiedTime(const QString &path, qint64 &msecsSinceEpoch) override;
    int freeSpace(const QString &folder, qint64 &bytes) override;
    int append(const QString &path, const QByteArray &bytes) override;
    int createExclusive(const QString &path) override;
    int remove(const QString &path) override;
    int replace(const QString &path, const QByteArray &bytes) override;
    int rename(const QString &from, const QString &to) override;

    // One call and its answer, as they cross the socket.
    struct Call {
        qint32 kind = 0;
        QString path;
        QString other;
        qint64 from = 0;
        qint64 count = 0;
        QByteArray bytes;
    };
    struct Answer {
        qint32 result = 0;
        qint64 number = 0;
        QByteArray bytes;
    };

private:
    Answer ask(const Call &call);
    // A call that answers with a number, set only when it succeeds.
    int askNumber(qint32 kind, const QString &path, qint64 &number);

    int m_socket = -1;
    std::mutex m_mutex; // one call at a time on the socket
};
