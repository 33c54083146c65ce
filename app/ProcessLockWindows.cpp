/*
 * Locks one byte through a handle kept from constructor to destructor, stored as an integer so
 * that the header needs no Windows types.
 */
#include "ProcessLock.h"

#include <QDir>

#include <windows.h>

namespace {
HANDLE FileHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

ProcessLock::ProcessLock(const QString &path)
    : m_handle(reinterpret_cast<std::intptr_t>(
        ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr)))
{
}

ProcessLock::~ProcessLock()
{
    if (isOpen())
        ::CloseHandle(FileHandle(m_handle));
}

bool ProcessLock::isOpen() const
{
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null.
    return FileHandle(m_handle) != INVALID_HANDLE_VALUE;
}

bool ProcessLock::tryTake(Kind kind)
{
    if (!isOpen())
        return false;
    // Zeroed, it puts the range at offset 0, one byte long; give has to name the same range to
    // release it.
    OVERLAPPED first{};
    const DWORD flags = (kind == Kind::Alone ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    m_held = ::LockFileEx(FileHandle(m_handle), flags, 0, 1, 0, &first);
    return m_held;
}

void ProcessLock::give()
{
    if (m_held) {
        OVERLAPPED first{};
        ::UnlockFileEx(FileHandle(m_handle), 0, 1, 0, &first);
    }
    m_held = false;
}
