#include "RunDelivery.h"

#include "rules/RunRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>

namespace {

// Each variant is tried only when the ones before it are claimed or foreign.
constexpr int MaxVariants = 50;
// A lock this old was left by a writer that will never remove it (a server
// killed mid-append, a computer switched off): an append takes seconds even
// on a slow share, and a share that hangs longer fails the call first.
constexpr qint64 StaleLockMs = 10 * 60 * 1000;
// Under contention an exclusive create on a share sometimes fails with
// EINVAL (SMB) or EIO (NFS) where EEXIST or success was meant.
constexpr int ClaimAttempts = 4;
// How often a delivery of many runs says how many still wait.
constexpr qint64 ProgressMs = 500;

QString LockPath(const QString &file)
{
    const QFileInfo info(file);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool HoldsRun(const QByteArray &file, const QString &runId)
{
    const QByteArray field = ',' + runId.toLatin1();
    return file.contains(field + "\r\n") || file.endsWith(field);
}

// Through gvfs, NFS fails a write to a full disk with EIO (fsync and close
// succeed, the folder's statvfs shows no room); a share that is gone fails
// with EIO too, but then its statvfs fails or shows room.
constexpr qint64 FullDiskBytes = 64 * 1024;

int WriteError(RecordStorage &results, const QString &folder, int error)
{
    if (error != EIO)
        return error;
    qint64 room = 0;
    return results.freeSpace(folder, room) == 0 && room < FullDiskBytes ? ENOSPC : EIO;
}

} // namespace

RunDelivery::RunDelivery(const RunJournal &journal, RecordStorage &results, const QString &computer,
                         int retryMs, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_results(results)
    , m_computer(computer)
    , m_retryMs(retryMs)
    , m_retry(this)
{
    qRegisterMetaType<DeliveryStatus>();
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &RunDelivery::deliver);
}

void RunDelivery::setFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(folder);
    deliver();
}

QString RunDelivery::filePath(const QDate &day, int variant) const
{
    const QString suffix
        = variant == 1 ? m_journal.installId() : m_journal.installId() + u'-' + QString::number(variant);
    return m_folder + u'/' + RunRecordFileName(day, m_computer, suffix);
}

void RunDelivery::deliverUnkept(const QByteArray &line)
{
    if (auto entry = JournalEntryOf(line, 0))
        m_unkept.push_back(std::move(*entry));
    deliver();
}

void RunDelivery::deliver()
{
    if (m_folder.isEmpty())
        return;
    m_retry.stop();
    // The runs a former shared journal held join this journal first; a
    // failure there holds up none of this journal's own.
    const std::optional<StorageError> takeError = m_journal.takeFormer();
    const JournalPending waiting = m_journal.pending();
    std::optional<StorageError> error;
    if (!m_unkept.empty())
        error = ensureFolder();
    for (bool first = true; !error && !m_unkept.empty(); first = false) {
        // As below: an attempt stops at a failure, so only the first can
        // have been tried before.
        error = deliverEntry(m_unkept.front(), first);
        if (!error)
            m_unkept.erase(m_unkept.begin());
    }
    if (!error)
        error = waiting.error;
    size_t delivered = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    if (!error && !waiting.entries.empty())
        error = ensureFolder();
    while (!error && delivered < waiting.entries.size()) {
        const JournalEntry &entry = waiting.entries[delivered];
        // Only the first run of an attempt can have reached the folder
        // without its mark: the ones after it were never tried.
        error = deliverEntry(entry, delivered == 0);
        if (!error)
            error = m_journal.markDelivered(entry.end);
        if (!error && ++delivered < waiting.entries.size() && sinceReport.hasExpired(ProgressMs)) {
            // A long catch-up shows its count going down, not the old one.
            emit statusChanged({int(waiting.entries.size() - delivered + m_unkept.size()),
                                QDir::toNativeSeparators(m_folder), std::nullopt, false});
            sinceReport.start();
        }
    }
    if (!error)
        error = takeError;
    DeliveryStatus status{int(waiting.entries.size() - delivered + m_unkept.size()),
                          QDir::toNativeSeparators(m_folder), error, error && !m_failing};
    m_failing = error.has_value();
    if (error)
        m_retry.start(m_retryMs);
    emit statusChanged(status);
}

std::optional<StorageError> RunDelivery::ensureFolder()
{
    const int state = m_results.folderState(m_folder);
    if (state != ENOENT)
        return state == 0 ? std::nullopt
                          : std::optional(StorageError::at(StorageError::Step::Folder, m_folder, state));
    // Only a folder whose parent is there is made: a missing parent may be
    // a share that is not mounted, whose mount point must stay empty.
    const QString parent = QFileInfo(m_folder).path();
    if (const int parentState = m_results.folderState(parent))
        return StorageError::at(StorageError::Step::Folder, m_folder, parentState);
    const int made = m_results.makeFolder(m_folder);
    if (made != 0 && made != EEXIST)
        return StorageError::at(StorageError::Step::Folder, m_folder, made);
    return std::nullopt;
}

int RunDelivery::claim(const QString &lock)
{
    int result = 0;
    for (int attempt = 0; attempt < ClaimAttempts; ++attempt) {
        result = m_results.createExclusive(lock);
        if (result != EINVAL && result != EIO)
            break;
    }
    return result;
}

bool RunDelivery::takeOverStale(const QString &lock)
{
    qint64 lockTime = 0;
    if (m_results.modifiedTime(lock, lockTime))
        return false;
    // The share's clock, not this computer's: the time of a file just made
    // there.
    const QString own = lock + u'.' + RunId();
    if (m_results.createExclusive(own))
        return false;
    qint64 now = 0;
    const bool stale = m_results.modifiedTime(own, now) == 0 && now - lockTime > StaleLockMs;
    m_results.remove(own);
    if (!stale)
        return false;
    // Moved to a name of its own first: of copies that find it stale at
    // once, only the one whose rename succeeds goes on. What it moved must
    // be that stale lock, not one another copy made since, having taken it
    // over just before: such a live lock is put back at once.
    const QString taken = own + QStringLiteral(".stale");
    if (m_results.rename(lock, taken))
        return false;
    qint64 takenTime = 0;
    if (m_results.modifiedTime(taken, takenTime) != 0 || takenTime != lockTime) {
        m_results.rename(taken, lock);
        return false;
    }
    m_results.remove(taken);
    return true;
}

std::optional<StorageError> RunDelivery::findDelivered(const JournalEntry &entry, bool &found)
{
    found = false;
    for (int variant = 1; variant <= MaxVariants; ++variant) {
        const QString path = filePath(entry.date, variant);
        QByteArray bytes;
        const int error = m_results.read(path, 0, RecordFileMaxBytes, bytes);
        qint64 lockSize = 0;
        if (error == ENOENT && m_results.size(LockPath(path), lockSize) == ENOENT)
            return std::nullopt; // no later name was ever used
        if (error && error != ENOENT)
            return StorageError::at(StorageError::Step::Read, path, error);
        if (HoldsRun(bytes, entry.runId)) {
            found = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<StorageError> RunDelivery::deliverEntry(const JournalEntry &entry, bool lookFirst)
{
    if (lookFirst) {
        bool found = false;
        if (auto error = findDelivered(entry, found); error || found)
            return error;
    }
    int &variant = m_variant[entry.date];
    for (variant = std::max(variant, 1); variant <= MaxVariants; ++variant) {
        const QString path = filePath(entry.date, variant);
        const QString lock = LockPath(path);
        int claimed = claim(lock);
        if (claimed == EEXIST && takeOverStale(lock))
            claimed = claim(lock);
        if (claimed == EEXIST)
            continue; // another copy writes there now
        if (claimed)
            return StorageError::at(StorageError::Step::Lock, lock, claimed);
        QByteArray existing;
        const int readError = m_results.read(path, 0, RecordFileMaxBytes + 1, existing);
        if (readError && readError != ENOENT) {
            m_results.remove(lock);
            return StorageError::at(StorageError::Step::Read, path, readError);
        }
        if (existing.size() > RecordFileMaxBytes || !IsOwnRecordFile(existing)) {
            m_results.remove(lock);
            continue; // saved again by another program: left as it is
        }
        const int written = m_results.append(path, RecordAppendBytes(existing, entry.line));
        // A lock left behind only sends later runs to the next name.
        m_results.remove(lock);
        if (written)
            return StorageError::at(StorageError::Step::Write, path,
                                    WriteError(m_results, m_folder, written));
        return std::nullopt;
    }
    return StorageError::at(StorageError::Step::Lock, m_folder, EEXIST);
}
