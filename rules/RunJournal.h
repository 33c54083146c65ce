#pragma once
// The local copy of every run, in the user's data folder: each finished run
// is appended to runs.csv there (the results file's own format, so that a
// teacher can open it too) and flushed to the disk before it is delivered
// to the results folder. "delivered" holds how far runs.csv has been
// delivered; "install-id" the short id made at the first start that tells
// this installation's results files apart from those of other computers.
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
    QByteArray line; // with its CRLF
    qint64 end = 0;  // the journal's offset just after the line
};

// The entry of a complete record line; none for the header, a line cut by
// a crash, or anything else without a date and a run id.
std::optional<JournalEntry> JournalEntryOf(const QByteArray &line, qint64 end);

struct JournalPending {
    std::vector<JournalEntry> entries;
    std::optional<StorageError> error; // the journal could not be read
};

class RunJournal
{
public:
    // folder: the local data folder, with or without a final separator.
    RunJournal(const QString &folder, RecordStorage &storage);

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

private:
    QString path(const QString &name) const;

    QString m_folder;
    RecordStorage &m_storage;
    QString m_installId;
};
