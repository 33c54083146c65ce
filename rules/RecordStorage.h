#pragma once
// The file calls that keep and deliver run records, behind one interface so
// that tests can put in faults (a full disk, a folder gone, a share that
// hangs). Every call returns 0 or the system's errno. The real one may be
// used from several threads at once.

#include <QByteArray>
#include <QString>

class RecordStorage
{
public:
    virtual ~RecordStorage() = default;
    // 0 when path is a folder; ENOENT when nothing is there.
    virtual int folderState(const QString &path) = 0;
    // Makes one folder whose parent exists.
    virtual int makeFolder(const QString &path) = 0;
    // Up to maxBytes of the file from offset `from`; ENOENT when there is none.
    virtual int read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out) = 0;
    virtual int size(const QString &path, qint64 &size) = 0;
    // When the file was last changed, by the clock of the computer that
    // holds it (a share's server), in milliseconds since 1970.
    virtual int modifiedTime(const QString &path, qint64 &msecsSinceEpoch) = 0;
    // The room left to this user on the disk that holds the folder.
    virtual int freeSpace(const QString &folder, qint64 &bytes) = 0;
    // Appends with one write, made when missing, and flushes it to the disk.
    virtual int append(const QString &path, const QByteArray &bytes) = 0;
    // Makes an empty file only when none is there (EEXIST otherwise); an
    // exclusive create holds over SMB and NFS, where locks may not.
    virtual int createExclusive(const QString &path) = 0;
    virtual int remove(const QString &path) = 0;
    // Writes a file beside it and renames it over it.
    virtual int replace(const QString &path, const QByteArray &bytes) = 0;
    // Renames a file in one step, on the same file system; a file already
    // at `to` is replaced.
    virtual int rename(const QString &from, const QString &to) = 0;
};
