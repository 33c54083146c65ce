#pragma once
// A full disk, for real: while it lives, the process may write no more than
// `bytes` into any file, and a write past that fails with EFBIG. Windows has
// no such limit (Works is false there, and a test that needs it skips).

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <csignal>

#include <sys/resource.h>
#endif

class FileSizeLimit
{
public:
#ifdef Q_OS_WIN
    static constexpr bool Works = false;
    explicit FileSizeLimit(qint64) {}
#else
    static constexpr bool Works = true;
    explicit FileSizeLimit(qint64 bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
    }
#endif
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

#ifndef Q_OS_WIN
private:
    rlimit m_old{};
#endif
};
