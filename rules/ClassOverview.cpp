#include "ClassOverview.h"

#include "rules/CsvCell.h"
#include "rules/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace {

struct KindTally {
    std::optional<int> best;
    std::vector<double> runAverages;

    void add(const RecordedRun &run)
    {
        for (const std::optional<int> &time : run.times) {
            if (time && *time >= TooFastMs)
                best = best ? std::min(*best, *time) : *time;
        }
        if (!run.completed)
            return;
        double sum = 0;
        for (const std::optional<int> &time : run.times)
            sum += time.value_or(0);
        runAverages.push_back(sum / 5.0);
    }
    std::optional<int> average() const
    {
        if (runAverages.empty())
            return std::nullopt;
        return int(std::nearbyint(*Mean(runAverages)));
    }
};

} // namespace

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
    std::map<std::tuple<QString, int, QString>, Tally> byPupil;
    for (const RecordedRun &run : runs) {
        if (!Passes(run, filter))
            continue;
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
        tally.pupil.lightBest = tally.light.best;
        tally.pupil.lightAverage = tally.light.average();
        tally.pupil.soundBest = tally.sound.best;
        tally.pupil.soundAverage = tally.sound.average();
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

std::optional<double> Median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

ClassFigures FiguresOf(const std::vector<PupilSummary> &pupils)
{
    ClassFigures figures;
    for (const PupilSummary &pupil : pupils) {
        if (pupil.lightAverage)
            figures.lightAverages.push_back(*pupil.lightAverage);
        if (pupil.soundAverage)
            figures.soundAverages.push_back(*pupil.soundAverage);
    }
    figures.lightMean = Mean(figures.lightAverages);
    figures.lightMedian = Median(figures.lightAverages);
    figures.soundMean = Mean(figures.soundAverages);
    figures.soundMedian = Median(figures.soundAverages);
    return figures;
}

std::optional<BoxFigures> BoxOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    const std::vector<double> lower(values.begin(), values.begin() + std::ptrdiff_t(half));
    const std::vector<double> upper(values.end() - std::ptrdiff_t(half), values.end());
    BoxFigures box;
    box.low = values.front();
    box.high = values.back();
    box.median = *Median(values);
    box.lowerQuartile = lower.empty() ? box.median : *Median(lower);
    box.upperQuartile = upper.empty() ? box.median : *Median(upper);
    return box;
}

QString PupilsCsv(const std::vector<PupilSummary> &pupils)
{
    const auto number
        = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    QString csv = QStringLiteral(
        "学年,番号,氏名,光 最速(ms),光 平均(ms),音 最速(ms),音 平均(ms),回数,フライング回数\r\n");
    for (const PupilSummary &pupil : pupils) {
        csv += CsvCell(pupil.gradeText) + u','
            + (pupil.studentNo ? QString::number(pupil.studentNo) : QString()) + u',' + CsvCell(pupil.name)
            + u',' + number(pupil.lightBest) + u',' + number(pupil.lightAverage) + u','
            + number(pupil.soundBest) + u',' + number(pupil.soundAverage) + u',' + QString::number(pupil.runs)
            + u',' + QString::number(pupil.falseStarts) + QStringLiteral("\r\n");
    }
    return csv;
}
