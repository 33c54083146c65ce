#pragma once
// A lock on a file that the system lets go of when the holding file is
// closed, that is when the process ends however it ends: a copy that was
// killed never leaves a lock behind, so nothing has to guess whether a lock
// is stale, and taking one writes nothing to the disk. flock on POSIX
// (ProcessLockPosix.cpp), LockFileEx on the file's first byte on Windows
// (ProcessLockWindows.cpp). A process forked after the lock was taken shares
// it; the file is not handed to programs the process starts.

#include <QString>

#include <cstdint>

class ProcessLock
{
public:
    // Opens the file, making it when it is not there.
    explicit ProcessLock(const QString &path);
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    // False when the file could not be opened: then nothing can be taken.
    bool isOpen() const;
    enum class Kind { Alone, Shared };
    // Takes the lock without waiting: alone, when nobody else holds it, or
    // shared, when nobody holds it alone. True when taken.
    bool tryTake(Kind kind);
    void give();

private:
    std::intptr_t m_handle; // a file descriptor, or a Windows file handle
    bool m_held = false;
};
