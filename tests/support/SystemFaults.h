#pragma once
// Faults the system itself makes for a test, where it has them: a FIFO (a
// file whose opening waits for a writer) and file modes that stop this
// process. Windows has neither (no FIFO in its folders; a read-only
// attribute that holds back writes to a file but not to a folder, and no
// mode that holds back reading): a test that needs one skips there.

#include <QFile>
#include <QString>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
inline constexpr bool HasFifos = false;
#else
inline constexpr bool HasFifos = true;
#endif

// Makes a FIFO at path; false where it could not, or the system has none.
inline bool MakeFifo(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#endif
}

// Whether a file's or folder's mode stops this process as POSIX says: not
// for root, who reads and writes anything, and not on Windows.
inline bool ModesHold()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() != 0;
#endif
}
