#pragma once
// Reads the run records back, from every computer and every version of the
// program: columns found by their header names (unknown ones ignored,
// optional ones may be missing), quoted fields (also across lines), blank
// lines. Each line is decoded on its own, strict UTF-8 or else code page 932,
// so a file that Excel saved again in code page 932 with the program's UTF-8
// lines appended, or a line cut inside a character, costs no other line.
// Broken lines, and a last line cut short by a crash, are skipped and
// counted. Files are read in slices: memory grows with the runs kept, not
// with the files' sizes.

#include "rules/StimulusKind.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// A computer's file holds one day's runs, some hundred lines of 100 bytes;
// 16 MB would be 170,000 runs. Larger files are not read.
inline constexpr qint64 ResultsFileMaxBytes = 16 * 1024 * 1024;

struct RecordedRun {
    QDateTime when;
    QString gradeText;
    int studentNo = 0; // 0: none
    QString name;
    StimulusKind kind = StimulusKind::Light;
    std::array<std::optional<int>, 5> times{};
    bool completed = false;
    int falseStarts = 0;
    QString computer;
    std::optional<quint64> runId; // RunIdValue(); none in records from before run ids
};

enum class ReadFailure {
    Missing,        // the folder is not there (or its share is gone)
    NotAFolder,     // the folder's path names something else
    NotRegularFile, // a pipe, a device, a socket
    TooLarge,       // over ResultsFileMaxBytes
    NotPermitted,   // the user may not read it
    SystemError,    // opening or reading failed: systemReason says why
};

struct UnreadableFile {
    QString fileName; // in the folder; empty for the folder itself
    ReadFailure failure = ReadFailure::SystemError;
    QString systemReason; // the operating system's words, for SystemError
};

struct ResultsRead {
    std::vector<RecordedRun> runs;
    int skippedLines = 0; // broken lines, not blank ones
    std::vector<UnreadableFile> unreadableFiles;
};

// Where a run's record lies in the bytes read: from `begin` to `end`, just
// after its last line break (the end of the bytes for a last line without
// one). A record of several lines (a name with a line break) is one place.
struct RecordPlace {
    qint64 begin = 0;
    qint64 end = 0;
};

// One results file's content; with each run's place, in the same order as
// the runs, where places is given.
ResultsRead ParseResultsFile(QByteArrayView bytes, std::vector<RecordPlace> *places = nullptr);
// Every results file (反応時間_*.csv) in the folder, each run counted once
// by its run id. Runs of a file that failed part way are kept up to the
// failure.
ResultsRead ReadResultsFolder(const QString &folder);
