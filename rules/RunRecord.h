#pragma once
// The record of every run: one line a run in a CSV file per computer and
// day in the results folder, so that a class folder on a shared drive
// gathers every computer's runs. UTF-8 with a BOM and CRLF line ends, as
// Excel on a school's Windows computer opens it; a header row in Japanese.
// The last column holds the run's id, so that a run delivered again after a
// crash is found in the file instead of being written twice.

#include "rules/RunRecorder.h"
#include "rules/Subject.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

struct RunRecord {
    QDateTime when;
    Subject subject;
    RunOutcome outcome;
    QString computer;
    QString version;
    QString runId; // RunId()
};

// Times under this are too fast to be a response to the stimulus.
constexpr int TooFastMs = 100;

QString RunRecordHeader();
// A new run's id: 16 hexadecimal digits from the system's random source.
QString RunId();
// A whole run id as RunId() makes them, as a number (which a reader keeps
// in less room than the text); none for any other text.
std::optional<quint64> RunIdValue(QStringView text);
// The run id of the number, as RunId() writes it.
QString RunIdText(quint64 value);
// One record as a CSV line with its CRLF.
QString RunRecordLine(const RunRecord &record);
// "反応時間_<yyyy-MM-dd>_<computer>.csv", or "…_<computer>_<suffix>.csv", the
// computer's name made safe for a file name on any system.
QString RunRecordFileName(const QDate &date, const QString &computer, const QString &suffix = {});
// A file the program may append to: empty, or UTF-8 with a BOM and the
// program's header (of this version or an earlier one).
bool IsOwnRecordFile(QByteArrayView bytes);
// What to append to a file holding `existing` for the line to stand on a
// line of its own: the BOM and header into an empty file, a line break
// after a last line cut short.
QByteArray RecordAppendBytes(QByteArrayView existing, const QByteArray &line);
// The results folder: the one chosen, else "結果" in the roster folder.
QString ResultsFolder(const QString &chosenResultsDir, const QString &rosterDir);
// Appends the record to its file in the folder (made when missing), as
// RecordAppendBytes says, without the journal and the checks of delivery:
// for tests and benches that need record files. An empty text on success,
// else what went wrong, naming the folder.
QString AppendRunRecord(const QString &folder, const RunRecord &record);
