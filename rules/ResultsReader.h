#pragma once
// Reads the run records back, from every computer and every version of the
// program: columns found by their header names (unknown ones ignored,
// optional ones may be missing), UTF-8 with or without a BOM or code page
// 932 (a file Excel has saved again), quoted fields, blank lines. Broken
// lines, and a last line cut short by a crash, are skipped and counted.

#include "rules/StimulusKind.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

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
};

struct ResultsRead {
    std::vector<RecordedRun> runs;
    int skippedLines = 0; // broken lines, not blank ones
    int unreadableFiles = 0;
};

// One results file's content.
ResultsRead ParseResultsFile(QByteArrayView bytes);
// Every results file (反応時間_*.csv, regular files) in the folder.
ResultsRead ReadResultsFolder(const QString &folder);
