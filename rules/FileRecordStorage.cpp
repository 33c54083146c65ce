/*
 * Carries out the record storage with POSIX calls, each method returning 0 or the errno of the
 * step that failed. Results go out through reference parameters, and no state is kept between
 * calls. Written bytes go through WriteAll, then fsync, then a checked close, so that an error
 * showing up late still reaches the caller.
 */
#include "FileRecordStorage.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// A descriptor closed on every path out.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closing reports what a network file system kept back until then.
    int close()
    {
        // The descriptor is forgotten even when closing fails, so that the destructor does not
        // close the number a second time.
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Returns 0 or an errno. A write may take only part of the bytes, so the loop goes on from done;
// one interrupted before it wrote anything is repeated.
int WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

} // namespace

int FileRecordStorage::folderState(const QString &path)
{
    struct stat info {};
    if (::stat(Native(path).constData(), &info) != 0)
        return errno;
    // Something that exists but is no folder gives ENOTDIR, so 0 always means a folder.
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int FileRecordStorage::makeFolder(const QString &path)
{
    // Makes one level only: a missing parent gives ENOENT, an existing path EEXIST.
    return ::mkdir(Native(path).constData(), 0777) == 0 ? 0 : errno;
}

int FileRecordStorage::read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out)
{
    out.clear();
    Descriptor fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return errno;
    // With 1000 bytes in the file, from 900 and maxBytes 4096 give 100. A from beyond the end
    // gives 0, and the read succeeds with out empty.
    const qint64 wanted = std::min<qint64>(maxBytes, std::max<qint64>(0, info.st_size - from));
    out.resize(wanted);
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t n = ::pread(fd.get(), out.data() + done, size_t(wanted - done), from + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // The file became shorter after fstat; truncate below then cuts out to the bytes really
        // read.
        if (n == 0)
            break;
        done += n;
    }
    out.truncate(done);
    return 0;
}

int FileRecordStorage::size(const QString &path, qint64 &size)
{
    struct stat info {};
    if (::stat(Native(path).constData(), &info) != 0)
        return errno;
    size = info.st_size;
    return 0;
}

int FileRecordStorage::modifiedTime(const QString &path, qint64 &msecsSinceEpoch)
{
    struct stat info {};
    if (::stat(Native(path).constData(), &info) != 0)
        return errno;
    // Whole milliseconds, the rest cut off: 12 s and 345,678,901 ns give 12345.
    msecsSinceEpoch = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return 0;
}

int FileRecordStorage::freeSpace(const QString &folder, qint64 &bytes)
{
    struct statvfs info {};
    if (::statvfs(Native(folder).constData(), &info) != 0)
        return errno;
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize.
    bytes = qint64(info.f_bavail) * qint64(info.f_frsize);
    return 0;
}

int FileRecordStorage::append(const QString &path, const QByteArray &bytes)
{
    // O_APPEND puts each write at the file's current end, and O_CREAT makes a missing file first.
    Descriptor fd(::open(Native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return errno;
    if (const int error = WriteAll(fd.get(), bytes))
        return error;
    if (::fsync(fd.get()) != 0)
        return errno;
    return fd.close();
}

int FileRecordStorage::createExclusive(const QString &path)
{
    // O_EXCL makes the check and the creation one step: an existing file gives EEXIST and stays as
    // it was.
    Descriptor fd(::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return errno;
    return fd.close();
}

int FileRecordStorage::remove(const QString &path)
{
    return ::unlink(Native(path).constData()) == 0 ? 0 : errno;
}

int FileRecordStorage::replace(const QString &path, const QByteArray &bytes)
{
    // Written beside the target, so that the rename stays within one folder and swaps the whole
    // file at once; until then path keeps its old content. O_TRUNC clears a temporary file left
    // from before.
    const QString temporary = path + QStringLiteral(".new");
    {
        Descriptor fd(::open(Native(temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0)
            return errno;
        int error = WriteAll(fd.get(), bytes);
        if (!error && ::fsync(fd.get()) != 0)
            error = errno;
        // Closed here only after success, to learn its result; after an error the destructor
        // closes it.
        if (!error)
            error = fd.close();
        if (error) {
            ::unlink(Native(temporary).constData());
            return error;
        }
    }
    if (::rename(Native(temporary).constData(), Native(path).constData()) != 0) {
        // Kept before unlink, which may change errno.
        const int error = errno;
        ::unlink(Native(temporary).constData());
        return error;
    }
    return 0;
}

int FileRecordStorage::rename(const QString &from, const QString &to)
{
    // An existing file at to is replaced without an error.
    return ::rename(Native(from).constData(), Native(to).constData()) == 0 ? 0 : errno;
}
