#pragma once
// The record of every run: one line a run in a CSV file per computer and
// day in the results folder, so that a class folder on a shared drive
// gathers every computer's runs without locks. UTF-8 with a BOM and CRLF
// line ends, as Excel on a school's Windows computer opens it; a header row
// in Japanese. A line is appended with one write and flushed to the disk
// before the program goes on, so a crash loses at most the line in writing.

#include "rules/RunRecorder.h"
#include "rules/Subject.h"

#include <QDateTime>
#include <QString>

struct RunRecord {
    QDateTime when;
    Subject subject;
    RunOutcome outcome;
    QString computer;
    QString version;
};

// Times under this are too fast to be a response to the stimulus.
constexpr int TooFastMs = 100;

QString RunRecordHeader();
// One record as a CSV line with its CRLF.
QString RunRecordLine(const RunRecord &record);
// "反応時間_<yyyy-MM-dd>_<computer>.csv", the computer's name made safe for a
// file name on any system.
QString RunRecordFileName(const QDate &date, const QString &computer);
// The results folder: the one chosen, else "結果" in the roster folder.
QString ResultsFolder(const QString &chosenResultsDir, const QString &rosterDir);
// Appends the record to its file in the folder (made when missing), with
// the BOM and the header first in a new file. An empty text on success,
// else what went wrong, in Japanese, naming the folder.
QString AppendRunRecord(const QString &folder, const RunRecord &record);
