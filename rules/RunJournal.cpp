/*
 * Keeps runs in a local file that only grows, beside a small mark file holding the byte offset up
 * to which they have been delivered. add() appends a line, pending() returns the complete runs
 * behind the mark, and markDelivered() moves the mark to an entry's end, so delivery never
 * rewrites the journal. open() settles the installation id, reusing the stored one when it is well
 * formed.
 */
#include "RunJournal.h"

#include "rules/RunRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

constexpr int InstallIdLength = 6;

QString NewInstallId()
{
    // Lower-case letters and digits without the ones read alike (0/o, 1/l).
    static constexpr char Alphabet[] = "23456789abcdefghijkmnpqrstuvwxyz";
    QString id;
    // sizeof counts the closing NUL too, so 33 - 1 gives indexes 0 to 31, all of them real
    // characters.
    for (int i = 0; i < InstallIdLength; ++i)
        id += QLatin1Char(Alphabet[QRandomGenerator::system()->bounded(int(sizeof Alphabet - 1))]);
    return id;
}

bool IsInstallId(const QByteArray &text)
{
    // Wider than what NewInstallId() draws from: 0, 1, l and o pass as well.
    if (text.size() != InstallIdLength)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Makes the folder and any missing parents: the data folder is local, so
// making its parents ($XDG_DATA_HOME on a fresh account) is safe.
int MakeLocalFolder(RecordStorage &storage, const QString &folder)
{
    const int state = storage.folderState(folder);
    if (state != ENOENT)
        return state;
    const QString parent = QFileInfo(folder).path();
    // At the root the parent is the folder itself, which ends the recursion.
    if (parent != folder) {
        if (const int error = MakeLocalFolder(storage, parent))
            return error;
    }
    const int error = storage.makeFolder(folder);
    // EEXIST means the folder appeared after the check above, which is just as good.
    return error == EEXIST ? 0 : error;
}

} // namespace

std::optional<JournalEntry> JournalEntryOf(const QByteArray &line, qint64 end)
{
    const QString id = RunIdOfLine(line);
    const QDate date = QDate::fromString(QString::fromLatin1(line.left(10)), QStringLiteral("yyyy-MM-dd"));
    // A header or a damaged line gives no entry, so callers pass over it.
    if (id.isEmpty() || !date.isValid())
        return std::nullopt;
    return JournalEntry{date, id, line, end};
}

RunJournal::RunJournal(const QString &folder, RecordStorage &storage)
    : m_folder(QDir::cleanPath(folder))
    , m_storage(storage)
{
}

QString RunJournal::path(const QString &name) const
{
    return m_folder + u'/' + name;
}

QString RunJournal::journalPath() const
{
    return path(QStringLiteral("runs.csv"));
}

std::optional<StorageError> RunJournal::open()
{
    const QString idPath = path(QStringLiteral("install-id"));
    QByteArray stored;
    if (m_storage.read(idPath, 0, 64, stored) == 0 && IsInstallId(stored.trimmed())) {
        m_installId = QString::fromLatin1(stored.trimmed());
        return std::nullopt;
    }
    // Set before anything is written: if storing fails, the program still has an id for this
    // session, and the next start draws another.
    m_installId = NewInstallId();
    if (const int error = MakeLocalFolder(m_storage, m_folder))
        return StorageError::at(StorageError::Step::Folder, m_folder, error);
    if (const int error = m_storage.replace(idPath, m_installId.toLatin1() + '\n'))
        return StorageError::at(StorageError::Step::Replace, idPath, error);
    return std::nullopt;
}

std::optional<StorageError> RunJournal::add(const QByteArray &line) const
{
    const QString file = journalPath();
    if (const int error = MakeLocalFolder(m_storage, m_folder))
        return StorageError::at(StorageError::Step::Folder, m_folder, error);
    qint64 size = 0;
    QByteArray existing;
    if (const int error = m_storage.size(file, size); error && error != ENOENT)
        return StorageError::at(StorageError::Step::Read, file, error);
    // The first bytes tell a new file from one with a header; the last two
    // whether the last line was cut short.
    if (size > 0) {
        // With 500 bytes in the file this reads from offset 498; a one-byte file is read from 0.
        // An empty or absent file leaves existing empty.
        if (const int error = m_storage.read(file, std::max<qint64>(0, size - 2), 2, existing))
            return StorageError::at(StorageError::Step::Read, file, error);
    }
    if (const int error = m_storage.append(file, RecordAppendBytes(existing, line)))
        return StorageError::at(StorageError::Step::Write, file, error);
    return std::nullopt;
}

JournalPending RunJournal::pending() const
{
    JournalPending result;
    qint64 from = 0;
    QByteArray mark;
    const QString markPath = path(QStringLiteral("delivered"));
    if (const int error = m_storage.read(markPath, 0, 32, mark); error && error != ENOENT) {
        result.error = StorageError::at(StorageError::Step::Read, markPath, error);
        return result;
    }
    // A missing or unreadable number gives 0, so every run counts as waiting.
    from = mark.trimmed().toLongLong();
    QByteArray bytes;
    const QString file = journalPath();
    // A journal removed by hand begins again from its start.
    if (qint64 size = 0; m_storage.size(file, size) == 0 && size < from)
        from = 0;
    if (const int error = m_storage.read(file, from, std::numeric_limits<qint64>::max() / 2, bytes)) {
        // No journal yet simply means nothing is waiting.
        if (error != ENOENT)
            result.error = StorageError::at(StorageError::Step::Read, file, error);
        return result;
    }
    qsizetype start = 0;
    while (true) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0)
            break; // a line still in writing, or cut short
        const QByteArray line = bytes.mid(start, lf + 1 - start);
        start = lf + 1;
        // start is already past the line feed, so the entry's end is an offset in the whole file:
        // reading from 200, a first line of 60 bytes ends at 260. Lines skipped here are covered
        // once a later entry is marked.
        if (auto entry = JournalEntryOf(line, from + start))
            result.entries.push_back(std::move(*entry));
    }
    return result;
}

std::optional<StorageError> RunJournal::markDelivered(qint64 end) const
{
    const QString markPath = path(QStringLiteral("delivered"));
    // Called after the run has been written to the results folder; the other order could lose a
    // run if the program ended in between.
    if (const int error = m_storage.replace(markPath, QByteArray::number(end) + '\n'))
        return StorageError::at(StorageError::Step::Replace, markPath, error);
    return std::nullopt;
}
