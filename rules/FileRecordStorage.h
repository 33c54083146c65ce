#pragma once
// The record storage on the files of this computer and its shares, with the
// system's own file calls: FileRecordStorage.cpp on POSIX systems,
// FileRecordStorageWindows.cpp on Windows (CMake builds the one).

#include "rules/RecordStorage.h"

class FileRecordStorage final : public RecordStorage
{
public:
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
};
