/*
 * Turns each storage operation into a Call value, and a Call back into the operation on a real
 * RecordStorage. The overriding methods pack their arguments and hand them to ask, which each
 * platform defines; perform is the other end, which unpacks them and fills an Answer. A result of
 * 0 means success, and another value is an error number. A new operation needs a Kind, a case in
 * perform and a method that packs the same fields that case reads.
 */
#include "DetachedRecordStorage.h"

// The calls as they are asked and made; how they reach the files is the
// platform's (DetachedRecordStoragePosix.cpp, DetachedRecordStorageWindows.cpp).

#include <cerrno>

DetachedRecordStorage::Answer DetachedRecordStorage::perform(RecordStorage &files, const Call &call)
{
    Answer answer;
    switch (call.kind) {
    case FolderState:
        answer.result = files.folderState(call.path);
        break;
    case MakeFolder:
        answer.result = files.makeFolder(call.path);
        break;
    case Read:
        // The bytes read travel in the answer, since the caller's buffer may belong to another
        // process.
        answer.result = files.read(call.path, call.from, call.count, answer.bytes);
        break;
    case Size:
        answer.result = files.size(call.path, answer.number);
        break;
    case Modified:
        answer.result = files.modifiedTime(call.path, answer.number);
        break;
    case FreeSpace:
        answer.result = files.freeSpace(call.path, answer.number);
        break;
    case Append:
        answer.result = files.append(call.path, call.bytes);
        break;
    case CreateExclusive:
        answer.result = files.createExclusive(call.path);
        break;
    case Remove:
        answer.result = files.remove(call.path);
        break;
    case Replace:
        answer.result = files.replace(call.path, call.bytes);
        break;
    case Rename:
        answer.result = files.rename(call.path, call.other);
        break;
    default:
        // A kind that is not in the list touches no file and is answered as an invalid argument.
        answer.result = EINVAL;
    }
    return answer;
}

int DetachedRecordStorage::folderState(const QString &path)
{
    // The fields stand in the order of Call: kind, path, other, from, count, bytes; those the
    // operation does not use stay empty or 0.
    return ask({FolderState, path, {}, 0, 0, {}}).result;
}

int DetachedRecordStorage::makeFolder(const QString &path)
{
    return ask({MakeFolder, path, {}, 0, 0, {}}).result;
}

int DetachedRecordStorage::read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out)
{
    Answer answer = ask({Read, path, {}, from, maxBytes, {}});
    // Replaced on failure too, so the caller's earlier content is gone whatever the result.
    out = std::move(answer.bytes);
    return answer.result;
}

int DetachedRecordStorage::askNumber(qint32 kind, const QString &path, qint64 &number)
{
    const Answer answer = ask({kind, path, {}, 0, 0, {}});
    // On an error the caller's number keeps the value it had before the call.
    if (!answer.result)
        number = answer.number;
    return answer.result;
}

int DetachedRecordStorage::size(const QString &path, qint64 &size)
{
    return askNumber(Size, path, size);
}

int DetachedRecordStorage::modifiedTime(const QString &path, qint64 &msecsSinceEpoch)
{
    return askNumber(Modified, path, msecsSinceEpoch);
}

int DetachedRecordStorage::freeSpace(const QString &folder, qint64 &bytes)
{
    return askNumber(FreeSpace, folder, bytes);
}

int DetachedRecordStorage::append(const QString &path, const QByteArray &bytes)
{
    return ask({Append, path, {}, 0, 0, bytes}).result;
}

int DetachedRecordStorage::createExclusive(const QString &path)
{
    return ask({CreateExclusive, path, {}, 0, 0, {}}).result;
}

int DetachedRecordStorage::remove(const QString &path)
{
    return ask({Remove, path, {}, 0, 0, {}}).result;
}

int DetachedRecordStorage::replace(const QString &path, const QByteArray &bytes)
{
    return ask({Replace, path, {}, 0, 0, bytes}).result;
}

int DetachedRecordStorage::rename(const QString &from, const QString &to)
{
    return ask({Rename, from, to, 0, 0, {}}).result;
}
