/*
 * Turns recorded runs into figures for a class. SummarisePupils filters the runs and tallies them
 * by pupil and stimulus kind; its list feeds both PupilsCsv and FiguresOf, which collects the
 * pupils' figures and averages them. BoxOf works out a box plot for a list of values. A figure
 * without valid times stays an empty optional instead of 0, so it cannot pull an average down.
 */
#include "ClassOverview.h"

#include "rules/CsvCell.h"
#include "rules/NumberTexts.h"
#include "rules/RunRecord.h"
#include "rules/StoredWords.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace {

// One pupil's times for one stimulus kind. Times from TooFastMs to LapseMs, both limits included,
// are kept as valid; those outside are only counted and affect neither best() nor figure().
struct KindTally {
    std::vector<double> valid;
    int tooFast = 0;
    int lapses = 0;

    // Every trial of the run, given up or not: what was measured counts.
    void add(const RecordedRun &run)
    {
        for (const std::optional<int> &time : run.times) {
            // A trial without a time counts nowhere, not even as a lapse.
            if (!time)
                continue;
            if (*time < TooFastMs)
                ++tooFast;
            else if (*time > LapseMs)
                ++lapses;
            else
                valid.push_back(*time);
        }
    }
    std::optional<int> best() const
    {
        if (valid.empty())
            return std::nullopt;
        return int(*std::min_element(valid.begin(), valid.end()));
    }
    // The median of the valid times as a whole number. In the default rounding mode a half goes to
    // the even neighbour: 250 and 251 give 250.5 and so 250, while 251 and 252 give 252.
    std::optional<int> figure() const
    {
        const std::optional<double> median = Median(valid);
        if (!median)
            return std::nullopt;
        return int(std::nearbyint(*median));
    }
};

} // namespace

// Both dates are inclusive. A null date or an empty grade sets no limit.
bool Passes(const RecordedRun &run, const OverviewFilter &filter)
{
    const QDate day = run.when.date();
    return (filter.from.isNull() || day >= filter.from) && (filter.to.isNull() || day <= filter.to)
        && (filter.gradeText.isEmpty() || run.gradeText == filter.gradeText);
}

std::vector<PupilSummary> SummarisePupils(const std::vector<RecordedRun> &runs, const OverviewFilter &filter)
{
    struct Tally {
        PupilSummary pupil;
        KindTally light, sound;
    };
    // Grade, number and name together identify a pupil, so someone recorded under two grades gets
    // two summaries. The map's order also sorts the result by these three.
    std::map<std::tuple<QString, int, QString>, Tally> byPupil;
    for (const RecordedRun &run : runs) {
        if (!Passes(run, filter))
            continue;
        // The first run that passes creates the tally, so pupils whose runs are all filtered out
        // do not appear.
        Tally &tally = byPupil[{run.gradeText, run.studentNo, run.name}];
        tally.pupil.gradeText = run.gradeText;
        tally.pupil.studentNo = run.studentNo;
        tally.pupil.name = run.name;
        ++tally.pupil.runs;
        tally.pupil.falseStarts += run.falseStarts;
        (run.kind == StimulusKind::Light ? tally.light : tally.sound).add(run);
    }
    std::vector<PupilSummary> pupils;
    for (auto &[key, tally] : byPupil) {
        tally.pupil.lightBest = tally.light.best();
        tally.pupil.lightFigure = tally.light.figure();
        tally.pupil.soundBest = tally.sound.best();
        tally.pupil.soundFigure = tally.sound.figure();
        tally.pupil.tooFast = tally.light.tooFast + tally.sound.tooFast;
        tally.pupil.lapses = tally.light.lapses + tally.sound.lapses;
        // A pupil without any valid time is still listed, with empty figures.
        pupils.push_back(tally.pupil);
    }
    return pupils;
}

std::optional<double> Mean(const std::vector<double> &values)
{
    if (values.empty())
        return std::nullopt;
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
std::optional<double> Median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Means and medians are taken over one figure per pupil, so a pupil with many runs weighs no more
// than one with few.
ClassFigures FiguresOf(const std::vector<PupilSummary> &pupils)
{
    ClassFigures figures;
    for (const PupilSummary &pupil : pupils) {
        if (pupil.lightFigure)
            figures.lightFigures.push_back(*pupil.lightFigure);
        if (pupil.soundFigure)
            figures.soundFigures.push_back(*pupil.soundFigure);
        // Only pupils with both figures are compared, and a tie does not count as faster to sound.
        if (pupil.lightFigure && pupil.soundFigure) {
            ++figures.pairedPupils;
            if (*pupil.soundFigure < *pupil.lightFigure)
                ++figures.soundFaster;
        }
        figures.tooFast += pupil.tooFast;
        figures.lapses += pupil.lapses;
    }
    figures.lightMean = Mean(figures.lightFigures);
    figures.lightMedian = Median(figures.lightFigures);
    figures.soundMean = Mean(figures.soundFigures);
    figures.soundMedian = Median(figures.soundFigures);
    return figures;
}

QString PairedSentence(const ClassFigures &figures)
{
    // A count apiece, so that Japanese writes each in full-width digits.
    //: Of how many pupils (those with both figures).
    const QString ofPupils
        = QCoreApplication::translate("ClassOverview", "%1人中", nullptr, figures.pairedPupils);
    //: How many of them were faster to sound.
    const QString faster = QCoreApplication::translate("ClassOverview", "%1人", nullptr, figures.soundFaster);
    // Both parts go in through one arg() call, so nothing in the first can be taken for the place
    // of the second.
    return QCoreApplication::translate("ClassOverview", "音の方が速かった人：%1%2")
        .arg(WithCount(ofPupils, figures.pairedPupils), WithCount(faster, figures.soundFaster));
}

// Quartiles are the medians of the lower and upper half, leaving out the middle value of an odd
// count. For 200, 210, 220, 230, 240, 250, 400 they are 210 and 250, the reach is 1.5 * 40 = 60
// and the fences are 150 and 310. So 400 is an outlier and the whiskers end at 200 and 250.
std::optional<BoxFigures> BoxOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    const std::vector<double> lower(values.begin(), values.begin() + std::ptrdiff_t(half));
    const std::vector<double> upper(values.end() - std::ptrdiff_t(half), values.end());
    BoxFigures box;
    box.median = *Median(values);
    // A single value leaves both halves empty, and the box shrinks to that value.
    box.lowerQuartile = lower.empty() ? box.median : *Median(lower);
    box.upperQuartile = upper.empty() ? box.median : *Median(upper);
    const double reach = 1.5 * (box.upperQuartile - box.lowerQuartile);
    const double lowFence = box.lowerQuartile - reach, highFence = box.upperQuartile + reach;
    // Starting from the box's edges keeps the whiskers from ending inside it.
    box.lowWhisker = box.lowerQuartile;
    box.highWhisker = box.upperQuartile;
    // A value exactly on a fence still belongs to the whisker. The values are sorted, so outliers
    // are listed in ascending order.
    for (const double value : values) {
        if (value < lowFence || value > highFence)
            box.outliers.push_back(value);
        else {
            box.lowWhisker = std::min(box.lowWhisker, value);
            box.highWhisker = std::max(box.highWhisker, value);
        }
    }
    return box;
}

QString PupilsCsv(const std::vector<PupilSummary> &pupils)
{
    // A missing figure gives an empty cell, which a spreadsheet does not read as 0.
    const auto number
        = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    // The figures' units in the header, as in the run records.
    QStringList header;
    // The order of these eleven headings must match the order of the cells written for each pupil
    // below.
    header << GradeHeading << NumberHeading << NameHeading << LightBestHeading << LightFigureHeading
           << SoundBestHeading << SoundFigureHeading << RunsHeading << FalseStartsHeading
           << TooFastHeading(TooFastMs) << LapsesHeading(LapseMs);
    // Every line ends in CR LF, the last one too; with no pupils the header stands alone.
    QString csv = header.join(u',') + QStringLiteral("\r\n");
    for (const PupilSummary &pupil : pupils) {
        // Grade and name go through CsvCell because they are free text. A student number of 0
        // leaves its cell empty.
        csv += CsvCell(pupil.gradeText) + u','
            + (pupil.studentNo ? QString::number(pupil.studentNo) : QString()) + u',' + CsvCell(pupil.name)
            + u',' + number(pupil.lightBest) + u',' + number(pupil.lightFigure) + u','
            + number(pupil.soundBest) + u',' + number(pupil.soundFigure) + u',' + QString::number(pupil.runs)
            + u',' + QString::number(pupil.falseStarts) + u',' + QString::number(pupil.tooFast) + u','
            + QString::number(pupil.lapses) + QStringLiteral("\r\n");
    }
    return csv;
}
