#pragma once
// The class overview's figures from the recorded runs: one line per pupil
// and the class's spread of light and sound averages. A pupil's average of a
// kind is the mean of the averages of their completed runs of that kind;
// their best is their fastest trial that was not too fast to be a response.

#include "rules/ResultsReader.h"

#include <QDate>

#include <optional>
#include <vector>

struct OverviewFilter {
    QDate from;        // null: no lower bound
    QDate to;          // null: no upper bound
    QString gradeText; // empty: every grade
};

struct PupilSummary {
    QString gradeText;
    int studentNo = 0;
    QString name;
    std::optional<int> lightBest, lightAverage, soundBest, soundAverage;
    int runs = 0;
    int falseStarts = 0;
};

struct ClassFigures {
    std::vector<double> lightAverages; // one per pupil with a completed light run
    std::vector<double> soundAverages;
    std::optional<double> lightMean, lightMedian, soundMean, soundMedian;
};

bool Passes(const RecordedRun &run, const OverviewFilter &filter);
// Pupils by grade, number and name, in that order.
std::vector<PupilSummary> SummarisePupils(const std::vector<RecordedRun> &runs, const OverviewFilter &filter);
ClassFigures FiguresOf(const std::vector<PupilSummary> &pupils);
std::optional<double> Mean(const std::vector<double> &values);
std::optional<double> Median(std::vector<double> values);

// The five figures of a box plot: lowest, lower quartile, median, upper
// quartile, highest (quartiles as medians of the lower and upper halves).
struct BoxFigures {
    double low = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, high = 0;
};
std::optional<BoxFigures> BoxOf(std::vector<double> values);
// The shown pupils as a CSV file's text: UTF-8 lines with CRLF and a
// Japanese header row (the caller adds the BOM).
QString PupilsCsv(const std::vector<PupilSummary> &pupils);
