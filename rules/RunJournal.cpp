#include "RunJournal.h"

#include "rules/ResultsReader.h"
#include "rules/RunRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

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

// A run id and the line end make a record that is whole and deliverable;
// a last line without its line end may still be in writing.
std::optional<JournalEntry> EntryOf(const RecordedRun &run, const QByteArray &line, qint64 end)
{
    if (!run.runId || !line.endsWith("\r\n"))
        return std::nullopt;
    return JournalEntry{run.when.date(), RunIdText(*run.runId), line, end};
}

const QString JournalName = QStringLiteral("runs.csv");
const QString MarkName = QStringLiteral("delivered-records");
// The mark of earlier versions, which took only records of one line.
const QString OneLineMarkName = QStringLiteral("delivered");
// The former folder's journal while it is being taken, and once taken.
const QString TakingName = QStringLiteral("shared-runs.csv");
const QString TakenName = QStringLiteral("shared-runs-taken.csv");

// A record's first line is the header's, which a journal read from its
// mark on needs to find the columns.
constexpr qint64 HeaderMaxBytes = 64 * 1024;

} // namespace

// How far a journal has been delivered: every record ending at `delivered`
// or before, and beyond it up to `oneLineUpTo` every record of one line
// (what an earlier version's mark says).
struct RunJournal::Mark {
    qint64 delivered = 0;
    qint64 oneLineUpTo = 0;
};

std::optional<JournalEntry> JournalEntryOf(const QByteArray &line, qint64 end)
{
    const QByteArray header = RunRecordHeader().toUtf8();
    std::vector<RecordPlace> places;
    const ResultsRead read = ParseResultsFile(header + line, &places);
    if (read.runs.size() != 1 || places[0].begin != header.size()
        || places[0].end != header.size() + line.size())
        return std::nullopt;
    return EntryOf(read.runs[0], line, end);
}

RunJournal::RunJournal(const QString &folder, RecordStorage &storage, const QString &formerFolder)
    : m_folder(QDir::cleanPath(folder))
    , m_former(formerFolder.isEmpty() ? QString() : QDir::cleanPath(formerFolder))
    , m_storage(storage)
{
}

QString RunJournal::path(const QString &name) const
{
    return m_folder + u'/' + name;
}

QString RunJournal::journalPath() const
{
    return path(JournalName);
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

std::optional<StorageError> RunJournal::readMark(Mark &mark) const
{
    const auto number = [this](const QString &file, QByteArray &text) -> std::optional<StorageError> {
        text.clear();
        if (const int error = m_storage.read(file, 0, 64, text); error && error != ENOENT)
            return StorageError::at(StorageError::Step::Read, file, error);
        return std::nullopt;
    };
    QByteArray text;
    if (auto error = number(path(MarkName), text))
        return error;
    if (!text.isEmpty()) {
        const QList<QByteArray> parts = text.simplified().split(' ');
        mark.delivered = parts.value(0).toLongLong();
        mark.oneLineUpTo = parts.value(1).toLongLong();
        return std::nullopt;
    }
    if (auto error = number(path(OneLineMarkName), text))
        return error;
    mark = {0, text.trimmed().toLongLong()};
    return std::nullopt;
}

RunJournal::Mark RunJournal::fitted(const Mark &mark, const QString &file) const
{
    // A journal removed by hand begins again from its start.
    if (qint64 size = 0; m_storage.size(file, size) == 0 && size < std::max(mark.delivered, mark.oneLineUpTo))
        return {};
    return mark;
}

std::vector<JournalEntry> RunJournal::entriesOf(const QString &file, const Mark &mark,
                                                std::optional<StorageError> &error) const
{
    const Mark from = fitted(mark, file);
    QByteArray bytes;
    if (const int failure
        = m_storage.read(file, from.delivered, std::numeric_limits<qint64>::max() / 2, bytes)) {
        if (failure != ENOENT)
            error = StorageError::at(StorageError::Step::Read, file, failure);
        return {};
    }
    QByteArray header;
    if (from.delivered > 0) {
        if (const int failure = m_storage.read(file, 0, HeaderMaxBytes, header)) {
            error = StorageError::at(StorageError::Step::Read, file, failure);
            return {};
        }
        header.truncate(header.indexOf('\n') + 1);
    }
    std::vector<RecordPlace> places;
    const ResultsRead read = ParseResultsFile(header + bytes, &places);
    std::vector<JournalEntry> entries;
    for (size_t i = 0; i < read.runs.size(); ++i) {
        const qint64 begin = places[i].begin - header.size();
        if (begin < 0)
            continue;
        const QByteArray line = bytes.mid(begin, places[i].end - places[i].begin);
        const qint64 end = from.delivered + begin + line.size();
        if (line.count('\n') == 1 && end <= from.oneLineUpTo)
            continue;
        if (auto entry = EntryOf(read.runs[i], line, end))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

JournalPending RunJournal::pending() const
{
    JournalPending result;
    Mark mark;
    if ((result.error = readMark(mark)))
        return result;
    result.entries = entriesOf(journalPath(), mark, result.error);
    return result;
}

std::optional<StorageError> RunJournal::markDelivered(qint64 end) const
{
    Mark read;
    if (auto error = readMark(read))
        return error;
    const Mark mark = fitted(read, journalPath());
    QByteArray text = QByteArray::number(end);
    if (end < mark.oneLineUpTo)
        text += ' ' + QByteArray::number(mark.oneLineUpTo);
    const QString markPath = path(MarkName);
    if (const int error = m_storage.replace(markPath, text + '\n'))
        return StorageError::at(StorageError::Step::Replace, markPath, error);
    return std::nullopt;
}

std::optional<StorageError> RunJournal::takeFormer() const
{
    if (m_former.isEmpty())
        return std::nullopt;
    const QString taking = path(TakingName);
    qint64 size = 0;
    int state = m_storage.size(taking, size);
    if (state == ENOENT) {
        const QString shared = m_former + u'/' + JournalName;
        if (const int sharedState = m_storage.size(shared, size))
            return sharedState == ENOENT
                ? std::nullopt
                : std::optional(StorageError::at(StorageError::Step::Read, shared, sharedState));
        if (const int error = MakeLocalFolder(m_storage, m_folder))
            return StorageError::at(StorageError::Step::Folder, m_folder, error);
        // A move is made whole or not at all, so of computers moving it at
        // once one gets it. Where the file is tells which, not the answer:
        // an SMB share through gvfs once said a loser's move was made (1 of
        // 600 in 300 rounds of three), a share may fail it with another
        // error than ENOENT, and a reply lost on the network may fail the
        // winner's.
        const int moved = m_storage.rename(shared, taking);
        state = m_storage.size(taking, size);
        if (state == ENOENT) {
            if (moved && m_storage.size(shared, size) == 0)
                return StorageError::at(StorageError::Step::Move, shared, moved);
            return std::nullopt; // another computer took it
        }
    }
    if (state)
        return StorageError::at(StorageError::Step::Read, taking, state);
    // What the former journal still held, less what an earlier call that
    // ended half way added here already.
    QByteArray formerMark;
    const QString formerMarkPath = m_former + u'/' + OneLineMarkName;
    if (const int error = m_storage.read(formerMarkPath, 0, 64, formerMark); error && error != ENOENT)
        return StorageError::at(StorageError::Step::Read, formerMarkPath, error);
    std::optional<StorageError> error;
    const std::vector<JournalEntry> waiting
        = entriesOf(taking, {0, formerMark.trimmed().toLongLong()}, error);
    if (error)
        return error;
    QByteArray own;
    if (const int failure = m_storage.read(journalPath(), 0, std::numeric_limits<qint64>::max() / 2, own);
        failure && failure != ENOENT)
        return StorageError::at(StorageError::Step::Read, journalPath(), failure);
    QSet<QString> kept;
    for (const RecordedRun &run : ParseResultsFile(own).runs) {
        if (run.runId)
            kept.insert(RunIdText(*run.runId));
    }
    QByteArray lines;
    for (const JournalEntry &entry : waiting) {
        if (!kept.contains(entry.runId))
            lines += entry.line;
    }
    if (!lines.isEmpty()) {
        if (auto failure = add(lines))
            return failure;
    }
    const QString taken = path(TakenName);
    if (const int failure = m_storage.rename(taking, taken))
        return StorageError::at(StorageError::Step::Move, taken, failure);
    return std::nullopt;
}
