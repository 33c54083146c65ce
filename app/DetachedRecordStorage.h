#pragma once
// The record storage of the results folder, its file calls made where a
// share that hangs cannot hold the program's end.
//
// On Linux (DetachedRecordStoragePosix.cpp) a call on a share that hangs
// blocks in the kernel until the server answers, and a process with a
// thread stuck there cannot end: the calls are made in a helper process, the
// program's own thread waits on a socket, and the program ends at once
// whatever the share does. The helper ends with the program (after its call
// returns, if one hangs in the share).
//
// On Windows (DetachedRecordStorageWindows.cpp) ending a process cancels the
// synchronous calls its threads wait in (as CancelSynchronousIo does), so
// the calls are made on the caller's own thread, the delivery's, and the
// program ends without waiting for it: a second process would add a pipe
// and its protocol for nothing. The process lets go of its files only once
// such a call is over, the turn's lock with them.
//
// The copies of one user take turns around an append (a file lock): a copy
// (on Linux its helper) that ended during a hang may still finish an append
// once the share answers, and the next copy's calls wait until then (two minutes
// at most), so that it finds that run delivered rather than writing it
// again.

#include "rules/RecordStorage.h"

#include <memory>

class DetachedRecordStorage final : public RecordStorage
{
public:
    // Starts the helper; made on the main thread before any other starts
    // (only the calling thread goes on in a forked process, and the helper
    // ends when the thread that made it ends). turnLock: the file whose lock the
    // copies of one user take turns with.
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
    enum Kind : qint32 {
        FolderState,
        MakeFolder,
        Read,
        Size,
        Modified,
        FreeSpace,
        Append,
        CreateExclusive,
        Remove,
        Replace,
        Rename
    };
    // The call made on the files, wherever they are made.
    static Answer perform(RecordStorage &files, const Call &call);

private:
    // The call made, one at a time, each in its turn.
    Answer ask(const Call &call);
    // A call that answers with a number, set only when it succeeds.
    int askNumber(qint32 kind, const QString &path, qint64 &number);

    struct Helper; // the platform's: DetachedRecordStorage*.cpp
    std::unique_ptr<Helper> m_helper;
};
