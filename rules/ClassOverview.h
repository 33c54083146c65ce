#pragma once
// The class overview's figures from the recorded runs: one line per pupil
// and the class's spread of light and sound figures. Only valid trials count
// (TooFastMs to LapseMs): a trial too fast to be a response, or so slow that
// the pupil was not attending, is counted and shown but left out of every
// best and figure, so that one look away cannot move the class picture. A
// pupil's figure of a kind is the median of their valid trials of that kind,
// from every run, a given-up one included.

#include "rules/ResultsReader.h"

#include <QDate>

#include <optional>
#include <vector>

// Slower than this the pupil was not attending (TooFastMs in RunRecord.h is
// the lower bound).
inline constexpr int LapseMs = 1000;

struct OverviewFilter {
    QDate from;        // null: no lower bound
    QDate to;          // null: no upper bound
    QString gradeText; // empty: every grade
};

struct PupilSummary {
    QString gradeText;
    int studentNo = 0;
    QString name;
    // From valid trials only; a figure is the median of the pupil's valid
    // trials of that kind.
    std::optional<int> lightBest, lightFigure, soundBest, soundFigure;
    int runs = 0;
    int falseStarts = 0;
    int tooFast = 0; // trials left out of every figure
    int lapses = 0;
};

struct ClassFigures {
    std::vector<double> lightFigures, soundFigures; // one per pupil who has that figure
    std::optional<double> lightMean, lightMedian, soundMean, soundMedian;
    int pairedPupils = 0;        // pupils with both a light and a sound figure
    int soundFaster = 0;         // of those, how many have a smaller sound figure than light figure
    int tooFast = 0, lapses = 0; // summed over the pupils
};

bool Passes(const RecordedRun &run, const OverviewFilter &filter);
// Pupils by grade, number and name, in that order.
std::vector<PupilSummary> SummarisePupils(const std::vector<RecordedRun> &runs, const OverviewFilter &filter);
ClassFigures FiguresOf(const std::vector<PupilSummary> &pupils);
// "音の方が速かった人：２２人中１８人", of the pupils with both figures.
QString PairedSentence(const ClassFigures &figures);
std::optional<double> Mean(const std::vector<double> &values);
std::optional<double> Median(std::vector<double> values);

// A box plot's figures (Tukey): the quartiles as medians of the lower and
// upper halves, the whiskers at the furthest values within 1.5 times the
// box's height beyond it, the values further out as outliers.
struct BoxFigures {
    double lowWhisker = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, highWhisker = 0;
    std::vector<double> outliers; // ascending
};
std::optional<BoxFigures> BoxOf(std::vector<double> values);
// The shown pupils as a CSV file's text: UTF-8 lines with CRLF and a
// Japanese header row (the caller adds the BOM).
QString PupilsCsv(const std::vector<PupilSummary> &pupils);
