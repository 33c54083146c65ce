#pragma once
// Brings the runs waiting in the local journal to the results folder. It
// lives on a thread of its own (main() owns the thread), so that a share
// that hangs or a slow disk never holds up a window: every file call on the
// results folder is made here.
//
// A run goes into the file of its day and computer with this installation's
// id in the name ("反応時間_<day>_<computer>_<id>.csv"). Each append first
// claims the file by creating a lock file beside it exclusively; a copy that
// finds the file claimed, or finds a file some other program has saved
// again, goes on to the next name ("…_<id>-2.csv") for the rest of the day;
// a lock older than a few minutes by the share's clock was left by a writer
// that is gone, and is taken over.
// So no two running copies ever write into one file, even cloned computers
// that share host name, settings and id. Runs are delivered in order and
// the journal's mark is moved after each; the first run of every attempt is
// looked for in the day's files first, so a run delivered just before a
// crash or a failed mark is not written twice.

#include "rules/RecordStorage.h"
#include "rules/RunJournal.h"
#include "rules/StorageError.h"

#include <QDate>
#include <QObject>
#include <QTimer>

#include <map>
#include <optional>
#include <vector>

struct DeliveryStatus {
    int pending = 0; // runs still waiting
    QString folder;  // the results folder, as the system names it
    std::optional<StorageError> error;
    // The error begins a run of failures: the teacher is told once, and
    // again only after a delivery has succeeded in between.
    bool firstFailure = false;
};
Q_DECLARE_METATYPE(DeliveryStatus)

// A results file larger than this is not appended to (a new one is started).
inline constexpr qint64 RecordFileMaxBytes = 16 * 1024 * 1024;

class RunDelivery : public QObject
{
    Q_OBJECT
public:
    // retryMs: how long after a failure it tries again by itself.
    RunDelivery(const RunJournal &journal, RecordStorage &results, const QString &computer, int retryMs,
                QObject *parent = nullptr);

    // The results folder; delivers what waits.
    void setFolder(const QString &folder);
    // Delivers every run waiting, then reports the status.
    void deliver();
    // A run the journal could not keep (the local disk full or not
    // writable): it waits in memory, first in line, and is lost only if the
    // program ends before it is delivered.
    void deliverUnkept(const QByteArray &line);

signals:
    void statusChanged(const DeliveryStatus &status);

private:
    std::optional<StorageError> ensureFolder();
    std::optional<StorageError> deliverEntry(const JournalEntry &entry, bool lookFirst);
    // Whether one of the day's files already holds the run; an error when
    // one cannot be read.
    // Creates the lock file, tried again at once when the share gives a
    // passing error under contention; 0, EEXIST or the error.
    int claim(const QString &lock);
    // Removes a lock that is stale; true when this copy removed it.
    bool takeOverStale(const QString &lock);
    std::optional<StorageError> findDelivered(const JournalEntry &entry, bool &found);
    QString filePath(const QDate &day, int variant) const;

    const RunJournal &m_journal;
    RecordStorage &m_results;
    QString m_computer;
    QString m_folder;
    int m_retryMs;
    QTimer m_retry;
    std::map<QDate, int> m_variant; // the file name each day's runs go to
    std::vector<JournalEntry> m_unkept;
    bool m_failing = false;
};
