#pragma once
// The local copy of every run, in the user's data folder: each finished run
// is appended to runs.csv there (the results file's own format, so that a
// teacher can open it too) and flushed to the disk before it is delivered
// to the results folder. Its records are read as the results reader reads
// them, so a name with a line break is one record of several lines.
// "delivered-records" holds how far runs.csv has been delivered;
// "install-id" the short id made at the first start that tells this
// installation's results files apart from those of other computers.
//
// Earlier versions kept their mark in "delivered" and took only records of
// one line: one of several lines was never delivered, also when the mark
// went past it. Such a journal is read from its start once more for those.
//
// A copy on a share that several computers run keeps a data folder per
// computer beside it; the one journal that earlier versions kept there for
// all of them (the former folder) is taken by the first computer to move it
// into its own folder ("shared-runs.csv", kept as "shared-runs-taken.csv"
// once its waiting runs are in this journal, which delivers them).
//
// The window thread adds runs; the delivery thread reads the ones waiting
// and marks them delivered. Both only read the object's members.

#include "rules/RecordStorage.h"
#include "rules/StorageError.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// One run in the journal that has not reached the results folder yet.
struct JournalEntry {
    QDate date;
    QString runId;
    QByteArray line; // with its CRLF; a name with a line break makes it several lines
    qint64 end = 0;  // the journal's offset just after the line
};

// The entry of a complete record (with its CRLF) that reads as a run with a
// run id; none for the header, a record cut by a crash, or anything else.
std::optional<JournalEntry> JournalEntryOf(const QByteArray &line, qint64 end);

struct JournalPending {
    std::vector<JournalEntry> entries;
    std::optional<StorageError> error; // the journal could not be read
};

class RunJournal
{
public:
    // folder: the local data folder, with or without a final separator;
    // formerFolder: where earlier versions kept the journal that this one
    // takes over (SettingsLocation::formerDataDir), empty for none.
    RunJournal(const QString &folder, RecordStorage &storage, const QString &formerFolder = {});

    // Reads the installation's id, making it on the first start; an error
    // when the data folder cannot be made or written (the id is then made
    // afresh for this start only).
    std::optional<StorageError> open();
    QString installId() const { return m_installId; }
    QString journalPath() const;

    // Appends a record line (with its CRLF) and flushes it to the disk.
    std::optional<StorageError> add(const QByteArray &line) const;
    // Every complete run after the delivered mark, in order.
    JournalPending pending() const;
    std::optional<StorageError> markDelivered(qint64 end) const;
    // Moves the former folder's journal into this journal's folder, if it
    // is still there, and adds the runs it still held to this journal. Of several
    // computers taking it at once, one gets it; one that ended half way
    // finishes on its next call. Called on the delivery's thread, as the
    // former folder lies on the share.
    std::optional<StorageError> takeFormer() const;

private:
    struct Mark;
    QString path(const QString &name) const;
    std::optional<StorageError> readMark(Mark &mark) const;
    Mark fitted(const Mark &mark, const QString &file) const;
    std::vector<JournalEntry> entriesOf(const QString &file, const Mark &mark,
                                        std::optional<StorageError> &error) const;

    QString m_folder;
    QString m_former;
    RecordStorage &m_storage;
    QString m_installId;
};
