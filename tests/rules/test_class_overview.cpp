// The class overview's figures: pupils' bests and figures by kind from valid
// trials only, the filters, the class's mean and median, the light-versus-
// sound count, the box plot's figures and the exported table; where the
// charts put their axis and points.

#include "rules/ClassOverview.h"
#include "rules/OverviewChartLayout.h"
#include "rules/RunRecord.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Times = std::array<std::optional<int>, 5>;

// Builds a run at ten in the morning on the given day; an empty entry in times is a trial that was
// not measured. The number follows from the length of the name, 1202 for 山田 and 1204 for 佐藤花子, so
// runs under one name share a number. Names of equal length share one too: "a", "b" and "c" all
// get 1201, and the cases that use them need pupils to be told apart by name as well.
RecordedRun Recorded(const QString &name, StimulusKind kind, Times times, bool completed,
                     QDate day = QDate(2026, 12, 14), const char *grade = "２年", int falseStarts = 0)
{
    RecordedRun run;
    run.when = QDateTime(day, QTime(10, 0));
    run.gradeText = QString::fromUtf8(grade);
    run.studentNo = 1200 + int(name.size());
    run.name = name;
    run.kind = kind;
    run.times = times;
    run.completed = completed;
    run.falseStarts = falseStarts;
    return run;
}

// Lets the cases write names as plain literals, which are read as UTF-8; everything else is passed
// on unchanged.
RecordedRun Recorded(const char *name, StimulusKind kind, Times times, bool completed,
                     QDate day = QDate(2026, 12, 14), const char *grade = "２年", int falseStarts = 0)
{
    return Recorded(QString::fromUtf8(name), kind, times, completed, day, grade, falseStarts);
}

TEST(ClassOverview, PupilsBestsAndFiguresComeFromValidTrialsOnly)
{
    const std::vector<RecordedRun> runs = {
        Recorded("山田", StimulusKind::Light, {300, 280, 320, 90, 210}, true, QDate(2026, 12, 14), "２年", 1),
        Recorded("山田", StimulusKind::Light, {260, 260, 260, 260, 260}, true),
        // Given up: its measured trials count, the lapse and the anticipation
        // only as counts.
        Recorded("山田", StimulusKind::Sound, {200, 40, 150, 14440, {}}, false),
        Recorded("佐藤花子", StimulusKind::Sound, {220, 230, 240, 250, 260}, true),
        // The only light run was given up after a look away: no best, no
        // figure.
        Recorded("佐藤花子", StimulusKind::Light, {12631, {}, {}, {}, {}}, false),
    };
    const std::vector<PupilSummary> pupils = SummarisePupils(runs, {});
    // Stops the test here if the grouping is wrong, because the lines below index both pupils.
    ASSERT_EQ(pupils.size(), 2u);
    const PupilSummary &yamada = pupils[0];
    EXPECT_EQ(yamada.name, QStringLiteral("山田"));
    EXPECT_EQ(yamada.lightBest, 210);   // 90 ms is too fast to be a response
    EXPECT_EQ(yamada.lightFigure, 260); // median of 210, 260 ×5, 280, 300, 320
    EXPECT_EQ(yamada.soundBest, 150);
    EXPECT_EQ(yamada.soundFigure, 175); // median of 150 and 200
    // The run that was given up counts as a run too, like the two completed ones.
    EXPECT_EQ(yamada.runs, 3);
    EXPECT_EQ(yamada.falseStarts, 1);
    // The two are the 90 ms of a light run and the 40 ms of the sound run: the count covers both
    // kinds.
    EXPECT_EQ(yamada.tooFast, 2);
    EXPECT_EQ(yamada.lapses, 1);
    const PupilSummary &sato = pupils[1];
    EXPECT_EQ(sato.soundFigure, 240);
    // With no valid light trial the values are absent, not zero. Sato therefore adds nothing to
    // the class's light figures below, which hold Yamada's 260 alone.
    EXPECT_FALSE(sato.lightBest);
    EXPECT_FALSE(sato.lightFigure);
    EXPECT_EQ(sato.lapses, 1);

    const ClassFigures figures = FiguresOf(pupils);
    EXPECT_EQ(figures.lightFigures, std::vector<double>{260});
    EXPECT_EQ(figures.soundFigures, (std::vector<double>{175, 240}));
    EXPECT_EQ(figures.lightMean, 260);
    // The mean of the two middle values, 175 and 240. The counts below add up both pupils: 90 and
    // 40 ms are too fast, 14440 and 12631 ms are lapses.
    EXPECT_EQ(figures.soundMedian, 207.5);
    EXPECT_EQ(figures.tooFast, 2);
    EXPECT_EQ(figures.lapses, 2);
}

TEST(ClassOverview, TheBoundsThemselvesAreValid)
{
    // One trial lies just outside and one exactly on each bound, so a comparison that wrongly
    // takes in or leaves out the bound changes the counts and the figures. Only the two bounds
    // themselves are valid, and their median is halfway between: bounds of 100 and 1000 would give
    // 550.
    const std::vector<PupilSummary> pupils = SummarisePupils(
        {Recorded("a", StimulusKind::Light, {TooFastMs - 1, TooFastMs, LapseMs, LapseMs + 1, {}}, false)},
        {});
    ASSERT_EQ(pupils.size(), 1u);
    EXPECT_EQ(pupils[0].lightBest, TooFastMs);
    EXPECT_EQ(pupils[0].lightFigure, (TooFastMs + LapseMs) / 2);
    EXPECT_EQ(pupils[0].tooFast, 1);
    EXPECT_EQ(pupils[0].lapses, 1);
}

// A class of twelve pupils with 60 ordinary light trials (five each, 212 to
// 341 ms) and sound runs, into which the cases put what happens in a lesson.
std::vector<RecordedRun> OrdinaryClass()
{
    std::vector<RecordedRun> runs;
    for (int pupil = 0; pupil < 12; ++pupil) {
        const QString name = QStringLiteral("児童%1").arg(QChar(u'A' + pupil));
        // Each pupil's middle light trial is this value itself, as two of the others lie below it
        // and two above. The figures thus run from 230 to 329 in steps of 9, and their mean and
        // median are both 279.5.
        const int light = 230 + pupil * 9;
        runs.push_back(
            Recorded(name, StimulusKind::Light, {light, light + 12, light - 18, light + 7, light - 4}, true));
        // Built in the same way: the middle trial is this value, the figures run from 190 to 278
        // in steps of 8, and their mean and median are both 234.
        const int sound = 190 + pupil * 8;
        runs.push_back(
            Recorded(name, StimulusKind::Sound, {sound, sound - 6, sound + 11, sound + 3, sound - 9}, true));
    }
    return runs;
}

TEST(ClassOverview, LapsesAndAnticipationsAreCountedButMoveNoClassFigure)
{
    // The class without additions is the yardstick for every case. It must hold no lapse or
    // anticipation of its own, or the counts expected below would be too low.
    const ClassFigures ordinary = FiguresOf(SummarisePupils(OrdinaryClass(), {}));
    ASSERT_EQ(ordinary.lightFigures.size(), 12u);
    ASSERT_EQ(ordinary.tooFast + ordinary.lapses, 0);
    // The fourth pupil, whose figures are 257 for light and 214 for sound before anything is
    // added.
    const QString pupil = QStringLiteral("児童D");
    const struct {
        const char *what;
        // Valid trials in an added run do count, so a figure may move a little. In the second case
        // the pupil's nine valid light trials have the median 255 instead of 257, which shifts the
        // class mean by 2/12 ms. In the fourth the sound figure goes from 214 to 218 and the mean
        // by 4/12 ms. The class medians stay put, because this pupil is not among the middle two.
        std::vector<RecordedRun> added;
        int tooFast, lapses;
    } cases[] = {
        {"one lapse of 14.44 s, then the run given up",
         {Recorded(pupil, StimulusKind::Light, {14440, {}, {}, {}, {}}, false)},
         0,
         1},
        {"a completed run with a lapse of 14.44 s among ordinary trials",
         {Recorded(pupil, StimulusKind::Light, {262, 14440, 248, 255, 251}, true)},
         0,
         1},
        {"anticipations at 40 and 99 ms",
         {Recorded(pupil, StimulusKind::Light, {40, 99, 250, {}, {}}, false)},
         2,
         0},
        {"a lapse and an anticipation in sound runs of two pupils",
         {Recorded(pupil, StimulusKind::Sound, {3050, 230, 218, 225, 240}, true),
          Recorded(QStringLiteral("児童K"), StimulusKind::Sound, {0, {}, {}, {}, {}}, false)},
         1,
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecordedRun> runs = OrdinaryClass();
        runs.insert(runs.end(), c.added.begin(), c.added.end());
        const ClassFigures figures = FiguresOf(SummarisePupils(runs, {}));
        EXPECT_EQ(figures.tooFast, c.tooFast);
        EXPECT_EQ(figures.lapses, c.lapses);
        // The added runs belong to pupils already in the class, so there must still be twelve
        // figures of each kind. This also ensures that there is something to average before the
        // means and medians are dereferenced.
        ASSERT_EQ(figures.lightFigures.size(), 12u);
        ASSERT_EQ(figures.soundFigures.size(), 12u);
        // Allows for the small shift that the added valid trials may cause.
        EXPECT_LT(std::abs(*figures.lightMean - *ordinary.lightMean), 5.0);
        EXPECT_LT(std::abs(*figures.lightMedian - *ordinary.lightMedian), 5.0);
        EXPECT_LT(std::abs(*figures.soundMean - *ordinary.soundMean), 5.0);
        EXPECT_LT(std::abs(*figures.soundMedian - *ordinary.soundMedian), 5.0);
    }
}

TEST(ClassOverview, ThePairedCountLeavesOutPupilsWithOneKind)
{
    // Five equal trials make the pupil's best and median the same, so each case can be read from
    // one number per kind.
    const auto light = [](const char *name, int ms) {
        return Recorded(name, StimulusKind::Light, {ms, ms, ms, ms, ms}, true);
    };
    const auto sound = [](const char *name, int ms) {
        return Recorded(name, StimulusKind::Sound, {ms, ms, ms, ms, ms}, true);
    };
    const struct {
        const char *what;
        std::vector<RecordedRun> runs;
        // A pupil is paired when there is a figure for both kinds, and counts as faster by sound
        // only when the sound figure is strictly lower. In the first case a (250 against 300) and
        // c (200 against 260) are faster and b (290 against 280) is not: two of three.
        int paired, soundFaster;
        // The counts are written in full-width digits, also when they have two places, as the last
        // case checks.
        QString sentence;
    } cases[] = {
        {"every pupil did both",
         {light("a", 300), sound("a", 250), light("b", 280), sound("b", 290), light("c", 260),
          sound("c", 200)},
         3,
         2,
         QStringLiteral("音の方が速かった人：３人中２人")},
        {"one did only light, one only sound",
         {light("a", 300), sound("a", 250), light("b", 280), sound("c", 200)},
         1,
         1,
         QStringLiteral("音の方が速かった人：１人中１人")},
        {"an equal pair is not faster",
         {light("a", 250), sound("a", 250), light("b", 300), sound("b", 240)},
         2,
         1,
         QStringLiteral("音の方が速かった人：２人中１人")},
        {"a sound run with nothing but lapses gives no pair",
         {light("a", 300), Recorded("a", StimulusKind::Sound, {2000, 3000, {}, {}, {}}, false)},
         0,
         0,
         QStringLiteral("音の方が速かった人：０人中０人")},
        {"twenty-two pairs",
         [&] {
             std::vector<RecordedRun> runs;
             for (int i = 0; i < 22; ++i) {
                 const QString name = QString::number(i);
                 runs.push_back(Recorded(name, StimulusKind::Light, {300, 300, 300, 300, 300}, true));
                 // The first 18 pupils are faster by sound, 250 against 300 ms, and the remaining
                 // four slower, 320 against 300.
                 const int ms = i < 18 ? 250 : 320;
                 runs.push_back(Recorded(name, StimulusKind::Sound, {ms, ms, ms, ms, ms}, true));
             }
             return runs;
         }(),
         22, 18, QStringLiteral("音の方が速かった人：２２人中１８人")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ClassFigures figures = FiguresOf(SummarisePupils(c.runs, {}));
        EXPECT_EQ(figures.pairedPupils, c.paired);
        EXPECT_EQ(figures.soundFaster, c.soundFaster);
        EXPECT_EQ(PairedSentence(figures), c.sentence);
    }
}

TEST(ClassOverview, DateRangeAndGradeFilters)
{
    const std::vector<RecordedRun> runs = {
        Recorded("a", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 1)),
        Recorded("b", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 14)),
        Recorded("c", StimulusKind::Light, {300, 300, 300, 300, 300}, true, QDate(2026, 12, 14), "３年"),
    };
    // The last day belongs to the range: b was recorded on the 14th and is the one pupil left. The
    // first date shuts out a, and the grade shuts out c.
    EXPECT_EQ(
        SummarisePupils(runs, {QDate(2026, 12, 10), QDate(2026, 12, 14), QStringLiteral("２年")}).size(), 1u);
    // A null first date leaves the range open at that end, and a null grade does not exclude a's
    // ２年. Only a was recorded by the 13th.
    EXPECT_EQ(SummarisePupils(runs, {QDate(), QDate(2026, 12, 13), QString()}).size(), 1u);
    // A default filter restricts nothing, so all three pupils remain.
    EXPECT_EQ(SummarisePupils(runs, {}).size(), 3u);
}

TEST(ClassOverview, MeanAndMedian)
{
    // No values give no result, where dividing by the count would be a division by zero.
    EXPECT_FALSE(Mean({}));
    EXPECT_FALSE(Median({}));
    // The values have a mean of 3 but a median of 2, so the two cannot be mixed up unnoticed.
    EXPECT_EQ(Mean({1, 2, 6}), 3);
    EXPECT_EQ(Median({5, 1, 3}), 3);
    // An even count takes the mean of the middle two after sorting, 2 and 3. Taken in the given
    // order the middle two would be 1 and 3 and give 2.
    EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

TEST(ClassOverview, BoxPlotWithTukeyWhiskers)
{
    EXPECT_FALSE(BoxOf({}));
    const struct {
        const char *what;
        std::vector<double> values;
        // The quartiles are the medians of the lower and upper half, and with an odd count the
        // median belongs to neither. For the slow pupil's seven values the lower half is 230, 250
        // and 270, which gives 250; with the 290 included it would be 260.
        double lowWhisker, lowerQuartile, median, upperQuartile, highWhisker;
        // Whiskers end at the outermost values within the fences, not at the fences. With one
        // outlier on each side the box runs from 240 to 280, so the fences are 180 and 340; 20 and
        // 700 fall outside, and the whiskers shrink to the edges of the box.
        std::vector<double> outliers;
    } cases[] = {
        {"no outlier", {310, 250, 270, 290, 230, 330}, 230, 250, 280, 310, 330, {}},
        // Box 250 to 330, 1.5 times its height reaches 130 and 450.
        {"one slow pupil", {230, 250, 270, 290, 310, 330, 900}, 230, 250, 290, 330, 330, {900}},
        {"one on each side", {20, 240, 250, 260, 270, 280, 700}, 240, 240, 260, 280, 280, {20, 700}},
        {"a value just on the fence is a whisker",
         {130, 250, 250, 290, 330, 330, 450},
         130,
         250,
         290,
         330,
         450,
         {}},
        {"one pupil", {250}, 250, 250, 250, 250, 250, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BoxFigures> box = BoxOf(c.values);
        // Guards the dereferences below: every case has at least one value and must give a box.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->lowWhisker, c.lowWhisker);
        EXPECT_EQ(box->lowerQuartile, c.lowerQuartile);
        EXPECT_EQ(box->median, c.median);
        EXPECT_EQ(box->upperQuartile, c.upperQuartile);
        EXPECT_EQ(box->highWhisker, c.highWhisker);
        EXPECT_EQ(box->outliers, c.outliers);
    }
}

TEST(ClassOverview, TheExportedTableSaysItsUnitsAndHoldsNoFormula)
{
    // Only the light figure is set among the times, so the light best and both sound columns must
    // come out empty, not as 0. The false starts, a count left at its default, are written as 0.
    PupilSummary pupil;
    pupil.gradeText = QStringLiteral("２年");
    pupil.studentNo = 1203;
    // The comma in the name forces the quotation marks in the expected row; without them the row
    // would have one column too many.
    pupil.name = QStringLiteral("山田,太郎");
    pupil.lightFigure = 250;
    pupil.runs = 2;
    pupil.tooFast = 1;
    pupil.lapses = 3;
    EXPECT_EQ(PupilsCsv({pupil}),
              QStringLiteral("学年,番号,氏名,光 最速(ms),光 中央値(ms),音 最速(ms),音 中央値(ms),回数,"
                             "フライング回数,100ms未満の回数,1000msを超えた回数\r\n"
                             "２年,1203,\"山田,太郎\",,250,,,2,0,1,3\r\n"));
    // A cell that begins with an equals sign would be calculated by a spreadsheet. The apostrophe
    // in front makes it text.
    pupil.name = QStringLiteral("=1+1");
    EXPECT_TRUE(PupilsCsv({pupil}).endsWith(QStringLiteral("２年,1203,'=1+1,,250,,,2,0,1,3\r\n")));
}

TEST(OverviewChartLayout, TheTimeAxisKeepsATightClassReadable)
{
    const struct {
        const char *what;
        std::vector<double> values;
        // The four narrow cases reach 20 ms beyond the lowest and highest value: 240 to 300 gives
        // 220 to 320. For 10 and 20 the low end would be -10 and is held at 0. The slow pupil
        // calls for steps of 200, and the ends then fall on multiples of 200. With no values the
        // axis still gets a usable span.
        double low, high, step;
    } cases[] = {
        {"a tight class", {240, 255, 262, 270, 281, 300}, 220, 320, 20},
        {"quick pupils", {110, 120}, 90, 140, 10},
        {"never below zero", {10, 20}, 0, 40, 10},
        {"one pupil", {250}, 230, 270, 10},
        {"a slow pupil among quick ones", {250, 260, 950}, 0, 1200, 200},
        {"nobody", {}, 0, 1000, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TimeAxisSpan span = TimeAxisSpanOf(c.values);
        EXPECT_EQ(span.low, c.low);
        EXPECT_EQ(span.high, c.high);
        EXPECT_EQ(span.step, c.step);
        // Keeps the labels from crowding. The widest case, 0 to 1200 in steps of 200, comes to
        // seven marks when both ends are counted.
        EXPECT_LE(span.tickCount(), 7);
    }
}

TEST(OverviewChartLayout, PointsCloseInValueAreSetSideBySide)
{
    const struct {
        const char *what;
        std::vector<double> values;
        // Offsets come back in the order of the input but are given out by rising value: of 302,
        // 400 and 300 it is the 300 that stays in the middle while 302 moves aside. In the chain,
        // 306 is 6 away from 300 and may use the middle again, and 309 is 6 away from 303 and may
        // use 0.1 again.
        std::vector<double> offsets;
    } cases[] = {
        {"far apart", {250, 300, 350}, {0, 0, 0}},
        {"equal, alternately right and left", {300, 300, 300}, {0, 0.1, -0.1}},
        {"close ones in any order", {302, 400, 300}, {0.1, 0, 0}},
        {"a chain of close values", {300, 303, 306, 309}, {0, 0.1, 0, 0.1}},
        {"more than the room holds",
         std::vector<double>(10, 300),
         {0, 0.1, -0.1, 0.2, -0.2, 0.3, -0.3, 0.4, -0.4, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Values up to 5 apart count as close here, and points move aside in steps of 0.1 up to
        // 0.4. That makes nine places, the middle and four on each side, so the tenth of ten equal
        // values returns to the middle.
        const std::vector<double> offsets = SidewaysOffsets(c.values, 5, 0.1, 0.4);
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.offsets[i], 1e-9) << i;
    }
}

} // namespace
