// The class overview's figures: pupils' bests and averages by kind, the
// filters, and the class's mean and median.

#include "rules/ClassOverview.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

RecordedRun Recorded(const char *name, StimulusKind kind, std::array<std::optional<int>, 5> times,
                     bool completed, QDate day = QDate(2026, 12, 14), const char *grade = "２年",
                     int falseStarts = 0)
{
    RecordedRun run;
    run.when = QDateTime(day, QTime(10, 0));
    run.gradeText = QString::fromUtf8(grade);
    run.studentNo = 1200 + int(QString::fromUtf8(name).size());
    run.name = QString::fromUtf8(name);
    run.kind = kind;
    run.times = times;
    run.completed = completed;
    run.falseStarts = falseStarts;
    return run;
}

TEST(ClassOverview, PupilsBestsAndAveragesByKind)
{
    const std::vector<RecordedRun> runs = {
        Recorded("山田", StimulusKind::Light, {300, 280, 320, 90, 210}, true, QDate(2026, 12, 14), "２年", 1),
        Recorded("山田", StimulusKind::Light, {260, 260, 260, 260, 260}, true),
        Recorded("山田", StimulusKind::Sound, {200, 150, {}, {}, {}}, false),
        Recorded("佐藤花子", StimulusKind::Sound, {220, 230, 240, 250, 260}, true),
    };
    const std::vector<PupilSummary> pupils = SummarisePupils(runs, {});
    ASSERT_EQ(pupils.size(), 2u);
    const PupilSummary &yamada = pupils[0];
    EXPECT_EQ(yamada.name, QStringLiteral("山田"));
    EXPECT_EQ(yamada.lightBest, 210);    // 90 ms is too fast to be a response
    EXPECT_EQ(yamada.lightAverage, 250); // runs of 260 and 240
    EXPECT_EQ(yamada.soundBest, 150);
    EXPECT_FALSE(yamada.soundAverage); // given up: no average
    EXPECT_EQ(yamada.runs, 3);
    EXPECT_EQ(yamada.falseStarts, 1);
    EXPECT_EQ(pupils[1].soundAverage, 240);
    EXPECT_FALSE(pupils[1].lightBest);

    const ClassFigures figures = FiguresOf(pupils);
    EXPECT_EQ(figures.lightAverages, std::vector<double>{250});
    EXPECT_EQ(figures.soundAverages, std::vector<double>{240});
    EXPECT_EQ(figures.lightMean, 250);
    EXPECT_EQ(figures.soundMedian, 240);
}

TEST(ClassOverview, DateRangeAndGradeFilters)
{
    const std::vector<RecordedRun> runs = {
        Recorded("a", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 1)),
        Recorded("b", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 14)),
        Recorded("c", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 14), "３年"),
    };
    EXPECT_EQ(
        SummarisePupils(runs, {QDate(2026, 12, 10), QDate(2026, 12, 14), QStringLiteral("２年")}).size(), 1u);
    EXPECT_EQ(SummarisePupils(runs, {QDate(), QDate(2026, 12, 13), QString()}).size(), 1u);
    EXPECT_EQ(SummarisePupils(runs, {}).size(), 3u);
}

TEST(ClassOverview, MeanAndMedian)
{
    EXPECT_FALSE(Mean({}));
    EXPECT_FALSE(Median({}));
    EXPECT_EQ(Mean({1, 2, 6}), 3);
    EXPECT_EQ(Median({5, 1, 3}), 3);
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

TEST(ClassOverview, BoxPlotFiguresAndTheExportedTable)
{
    EXPECT_FALSE(BoxOf({}));
    const BoxFigures box = *BoxOf({310, 250, 270, 290, 230, 330});
    EXPECT_EQ(box.low, 230);
    EXPECT_EQ(box.lowerQuartile, 250);
    EXPECT_EQ(box.median, 280);
    EXPECT_EQ(box.upperQuartile, 310);
    EXPECT_EQ(box.high, 330);
    EXPECT_EQ(BoxOf({250})->lowerQuartile, 250);

    PupilSummary pupil;
    pupil.gradeText = QStringLiteral("２年");
    pupil.studentNo = 1203;
    pupil.name = QStringLiteral("山田,太郎");
    pupil.lightAverage = 250;
    pupil.runs = 2;
    EXPECT_EQ(PupilsCsv({pupil}),
              QStringLiteral("学年,番号,氏名,光 最速(ms),光 平均(ms),音 最速(ms),音 平均(ms),回数,"
                             "フライング回数\r\n２年,1203,\"山田,太郎\",,250,,,2,0\r\n"));
    pupil.name = QStringLiteral("=1+1");
    EXPECT_TRUE(PupilsCsv({pupil}).endsWith(QStringLiteral("２年,1203,'=1+1,,250,,,2,0\r\n")));
}

} // namespace
