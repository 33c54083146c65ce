#include "rules/FileRecordStorage.h"
#include "rules/WindowsErrors.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <string>

#include <windows.h>

// Wide-character paths throughout: the ANSI code page of an English Windows
// has no Japanese. No C library file calls either: they would turn "\n"
// into "\r\n" unless told otherwise, cannot rename over a file, and have no
// flush to the disk.

namespace {

std::wstring Native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

int LastError()
{
    return ErrnoFromWindowsError(quint32(::GetLastError()));
}

// Others may read, write, rename or remove a file while it is open here, as
// they may on a POSIX system: a record file a teacher has open in another
// program, a lock another copy takes over.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle closed on every path out.
class Handle
{
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    // Closing reports what a network redirector kept back until then.
    int close()
    {
        const bool closed = ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed ? 0 : LastError();
    }

private:
    HANDLE m_handle;
};

HANDLE Open(const QString &path, DWORD access, DWORD disposition)
{
    return ::CreateFileW(Native(path).c_str(), access, ShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

// All of it in as few writes as the system takes, then flushed to the disk.
int WriteAndFlush(HANDLE file, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD wanted = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, wanted, &written, nullptr))
            return LastError();
        if (written == 0)
            return EIO;
        done += written;
    }
    return ::FlushFileBuffers(file) ? 0 : LastError();
}

int Attributes(const QString &path, WIN32_FILE_ATTRIBUTE_DATA &data)
{
    return ::GetFileAttributesExW(Native(path).c_str(), GetFileExInfoStandard, &data) ? 0 : LastError();
}

// FILETIME counts 100 ns from 1601-01-01.
constexpr qint64 FileTimeAt1970 = 116444736000000000LL;

} // namespace

int FileRecordStorage::folderState(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

int FileRecordStorage::makeFolder(const QString &path)
{
    return ::CreateDirectoryW(Native(path).c_str(), nullptr) ? 0 : LastError();
}

int FileRecordStorage::read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out)
{
    out.clear();
    Handle file(Open(path, GENERIC_READ, OPEN_EXISTING));
    if (!file.valid())
        return LastError();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return LastError();
    const qint64 wanted = std::min<qint64>(maxBytes, std::max<qint64>(0, size.QuadPart - from));
    out.resize(wanted);
    qint64 done = 0;
    while (done < wanted) {
        // The offset of each read given with it, as pread does.
        OVERLAPPED at{};
        const quint64 offset = quint64(from + done);
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD got = 0;
        const DWORD chunk = DWORD(std::min<qint64>(wanted - done, 1 << 30));
        if (!::ReadFile(file.get(), out.data() + done, chunk, &got, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return LastError();
        }
        if (got == 0)
            break;
        done += got;
    }
    out.truncate(done);
    return 0;
}

int FileRecordStorage::size(const QString &path, qint64 &size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (const int error = Attributes(path, data))
        return error;
    size = qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return 0;
}

int FileRecordStorage::modifiedTime(const QString &path, qint64 &msecsSinceEpoch)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (const int error = Attributes(path, data))
        return error;
    const qint64 ticks
        = qint64((quint64(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
    msecsSinceEpoch = (ticks - FileTimeAt1970) / 10000;
    return 0;
}

int FileRecordStorage::freeSpace(const QString &folder, qint64 &bytes)
{
    // A share's folder is named with a separator at its end.
    std::wstring name = Native(folder);
    if (!name.empty() && name.back() != L'\\')
        name += L'\\';
    ULARGE_INTEGER toThisUser{};
    if (!::GetDiskFreeSpaceExW(name.c_str(), &toThisUser, nullptr, nullptr))
        return LastError();
    bytes = qint64(std::min<quint64>(toThisUser.QuadPart, quint64(std::numeric_limits<qint64>::max())));
    return 0;
}

int FileRecordStorage::append(const QString &path, const QByteArray &bytes)
{
    // With only the right to append, every write lands at the file's end
    // as it stands then, as O_APPEND does.
    Handle file(Open(path, FILE_APPEND_DATA, OPEN_ALWAYS));
    if (!file.valid())
        return LastError();
    if (const int error = WriteAndFlush(file.get(), bytes))
        return error;
    return file.close();
}

int FileRecordStorage::createExclusive(const QString &path)
{
    Handle file(Open(path, GENERIC_WRITE, CREATE_NEW));
    if (!file.valid())
        return LastError();
    return file.close();
}

int FileRecordStorage::remove(const QString &path)
{
    return ::DeleteFileW(Native(path).c_str()) ? 0 : LastError();
}

int FileRecordStorage::replace(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    {
        Handle file(Open(temporary, GENERIC_WRITE, CREATE_ALWAYS));
        if (!file.valid())
            return LastError();
        int error = WriteAndFlush(file.get(), bytes);
        if (!error)
            error = file.close();
        if (error) {
            if (file.valid())
                file.close();
            ::DeleteFileW(Native(temporary).c_str());
            return error;
        }
    }
    if (const int error = rename(temporary, path)) {
        ::DeleteFileW(Native(temporary).c_str());
        return error;
    }
    return 0;
}

int FileRecordStorage::rename(const QString &from, const QString &to)
{
    // Over a file already there, and on the disk before it returns.
    return ::MoveFileExW(Native(from).c_str(), Native(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? 0
        : LastError();
}
