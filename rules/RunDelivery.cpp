#include "RunDelivery.h"

#include "rules/RunRecord.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Each variant is tried only when the ones before it are claimed or foreign.
constexpr int MaxVariants = 50;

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
    if (!error && !waiting.entries.empty())
        error = ensureFolder();
    while (!error && delivered < waiting.entries.size()) {
        const JournalEntry &entry = waiting.entries[delivered];
        // Only the first run of an attempt can have reached the folder
        // without its mark: the ones after it were never tried.
        error = deliverEntry(entry, delivered == 0);
        if (!error)
            error = m_journal.markDelivered(entry.end);
        if (!error)
            ++delivered;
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
        const int claimed = m_results.createExclusive(lock);
        if (claimed == EEXIST)
            continue; // another copy writes there now, or ended while writing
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
            return StorageError::at(StorageError::Step::Write, path, written);
        return std::nullopt;
    }
    return StorageError::at(StorageError::Step::Lock, m_folder, EEXIST);
}
