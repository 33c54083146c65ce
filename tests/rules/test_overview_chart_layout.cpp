// The class overview charts' geometry: the legend in rows (every entry's
// mark and text inside the width, in the texts' order, rows one below the
// other, a text too wide for a row of its own in lines), the frame (title,
// plot, axes' ticks and labels) and the marks on it; measured in a font
// where every character is 10 wide.

#include "rules/ChartMarks.h"
#include "rules/OverviewChartLayout.h"

#include <gtest/gtest.h>

namespace {

// QString counts UTF-16 units, and each Japanese character used here is one unit, so Japanese and
// English texts measure alike and the expected rows can be worked out by hand: "クラスの平均" is 60
// wide, "Class mean" 100.
double WidthOf(const QString &text)
{
    return 10.0 * text.size();
}

// At its blanks, else anywhere (as Japanese breaks).
QStringList InLines(const QString &text, double room)
{
    // At least one character goes on a line even when the room is under 10 or zero. With 0 here
    // the loop that cuts long words would take nothing off the word and never end.
    const int perLine = std::max(1, int(room / 10));
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (joined.size() <= perLine) {
            line = joined;
            continue;
        }
        // A word that does not fit closes the line before it. There is no such line when the very
        // first word is too long, and an empty one must not be added.
        if (!line.isEmpty())
            lines << line;
        line = word;
        // Cuts a word longer than a whole line. "Reactiontimeseverywhere" (23 characters) in a
        // room of 100 gives pieces of 10, 10 and 3; the last piece stays open, so a following word
        // may still join it.
        while (line.size() > perLine) {
            lines << line.left(perLine);
            line = line.mid(perLine);
        }
    }
    // The open line is added without a test, so an empty text still gives one (empty) line.
    lines << line;
    return lines;
}

// The rows and line counts are written out per case, while positions are only checked against each
// other and the width. A change of spacing inside those bounds therefore passes, but an entry
// moving to another row does not.
TEST(LegendInRows, EveryEntryFitsItsRowInOrderAndRowsDoNotOverlap)
{
    // The mark takes 20 and the gap between entries 15. In the "two rows" case the first two
    // entries need 120 + 15 + 290 = 425 of 440; the third, 15 + 120 more, has to start a new row.
    const LegendMetrics metrics{20, 15, 16, 4};
    const struct {
        const char *what;
        QStringList texts;
        double width;
        // Rows are numbered from 0 without a gap, because the loop below takes a number equal to
        // the rows seen so far as the start of a new row.
        std::vector<int> rowOf;     // each entry's row
        std::vector<int> lineCount; // each entry's lines
    } cases[] = {
        {"one row, Japanese",
         {"ひとりひとり", "外れ値（箱から遠い人）", "クラスの平均"},
         400,
         {0, 0, 0},
         {1, 1, 1}},
        {"two rows", {"Each pupil", "Outliers (far from the box)", "Class mean"}, 440, {0, 0, 1}, {1, 1, 1}},
        {"English in a narrow window",
         {"Light = sound", "Sound faster", "Light faster or the same"},
         200,
         {0, 1, 2},
         {1, 1, 2}},
        {"a word wider than the row", {"Outliers", "Reactiontimeseverywhere"}, 120, {0, 1}, {1, 3}},
        {"no width yet",
         {"Each pupil", "Outliers (far from the box)", "Class mean"},
         0,
         {0, 0, 0},
         {1, 1, 1}},
        {"nothing", {}, 300, {}, {}},
    };
    // In the 200 wide case the last text needs 20 + 240, too much even alone. The mark leaves room
    // for 18 characters, so it breaks into "Light faster or" and "the same".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const LegendPlaces places = LegendInRows(c.texts, c.width, metrics, WidthOf, InLines);
        ASSERT_EQ(places.entries.size(), size_t(c.texts.size()));
        std::vector<double> rowTops;
        double bottom = 0;
        for (size_t i = 0; i < places.entries.size(); ++i) {
            SCOPED_TRACE(c.texts[int(i)].toStdString());
            const LegendEntryPlace &entry = places.entries[i];
            EXPECT_EQ(int(entry.lines.size()), c.lineCount[i]);
            // Wrapping must lose no text. A break at a blank drops that blank, so the lines are
            // joined with one again; a text without blanks was cut inside a word and is joined
            // with nothing between.
            EXPECT_EQ(entry.lines.join(c.texts[int(i)].contains(u' ') ? u" " : u""), c.texts[int(i)]);
            for (const QString &line : entry.lines)
                EXPECT_LE(WidthOf(line), entry.textWidth);
            EXPECT_GE(entry.x, 0);
            // With no width yet nothing can fit, and the entries are expected in one row of single
            // lines instead, so the right edge is checked only for a real width.
            if (c.width > 0)
                EXPECT_LE(entry.x + metrics.markWidth + entry.textWidth, c.width);
            // The first entry of a row sets the top that the others in that row must share
            // exactly.
            if (c.rowOf[i] == int(rowTops.size()))
                rowTops.push_back(entry.y);
            // Stops the test before the next line would read past the end of the row tops, should
            // a case skip a row number.
            ASSERT_LT(c.rowOf[i], int(rowTops.size()));
            EXPECT_EQ(entry.y, rowTops[size_t(c.rowOf[i])]);
            // After the entry before it in the same row, with the gap.
            if (i > 0 && c.rowOf[i] == c.rowOf[i - 1]) {
                const LegendEntryPlace &before = places.entries[i - 1];
                EXPECT_GE(entry.x, before.x + metrics.markWidth + before.textWidth + metrics.entryGap);
            }
            // Below every line of the row above.
            if (i > 0 && c.rowOf[i] != c.rowOf[i - 1])
                EXPECT_GE(entry.y, bottom + metrics.rowGap);
            // This comes after the checks, so that above it still holds the lowest edge of the
            // earlier entries. Taking the maximum lets the tallest entry of a row, not its last
            // one, decide where the next row may start.
            bottom = std::max(bottom, entry.y + double(entry.lines.size()) * metrics.lineHeight);
        }
        // The height ends at the last line with no gap after it, and is 0 when there are no texts.
        EXPECT_EQ(places.height, bottom);
    }
}

TEST(LegendInRows, ARowIsCentred)
{
    const LegendPlaces places = LegendInRows({"abc", "de"}, 200, {20, 10, 16, 4}, WidthOf, InLines);
    ASSERT_EQ(places.entries.size(), 2u);
    // 20 + 30, 10, 20 + 20: 100 of 200.
    EXPECT_EQ(places.entries[0].x, 50);
    // The 100 left over is halved, so the row starts at 50, and the second entry follows at 50 +
    // 50 + 10 = 110.
    EXPECT_EQ(places.entries[1].x, 110);
}

TEST(LabelInterval, EveryLabelStandsWholeBesideTheNext)
{
    // Labels are 30 long and the answer is a whole number of steps. A length of 300 gives each
    // step 60, enough for a label; 80 gives 16 a step and 32 for two, still too tight, so three
    // steps (600) are taken. In 20 even the whole span is too short for two labels, and the answer
    // stays at 1000.
    const TimeAxisSpan span{0, 1000, 200}; // 6 labels
    const struct {
        double length, interval;
    } cases[] = {{300, 200}, {179, 400}, {80, 600}, {20, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(LabelInterval(span, 30, c.length), c.interval) << c.length;
}

// The checks below count 16 for a line of the legend and 18 for a line of the title. Both fonts
// measure and break alike, so one rule gives every expected width.
ChartTexts FakeTexts()
{
    return {16, 18, WidthOf, WidthOf, InLines, InLines};
}

// An axis has either categories or a span of times; an empty category list is what marks a time
// axis in the checks below.
const ChartAxis Kinds{{}, {"光", "音"}, {}};
const ChartAxis Times{{150, 400, 50}, {}, "反応時間（ms）"};
// Seven ticks, 175 to 325 by 25, with labels of three characters, 30 wide each.
const ChartAxis Light{{175, 325, 25}, {}, "光（ms）"};

struct FrameCase {
    const char *what;
    QSizeF size;
    QString title;
    ChartAxis across, upright;
    QStringList legend;
    // How many lines the title should take: the long one is 520 wide and its chart only 300, so it
    // needs two.
    int titleLines;
};

class ChartFrameTest : public testing::TestWithParam<FrameCase>
{};

// Every label whole inside the chart and apart from the next; the plot
// under the title and above its labels, the axis title and the legend; the
// values on the plot's edges.
TEST_P(ChartFrameTest, EverythingHasItsOwnPlaceAndTheValuesMapOntoThePlot)
{
    const FrameCase &c = GetParam();
    const QRectF area(QPointF(0, 0), c.size);
    const ChartFrame frame(area, c.title, c.across, c.upright, c.legend, FakeTexts());
    const QRectF plot = frame.plot(), inside = frame.content();
    ASSERT_GT(plot.width(), 0);
    ASSERT_GT(plot.height(), 0);
    EXPECT_TRUE(inside.contains(plot));

    EXPECT_EQ(int(frame.titleLines().size()), c.titleLines);
    for (const QString &line : frame.titleLines())
        EXPECT_LE(WidthOf(line), inside.width()) << line.toStdString();
    // Holds because these titles break only at blanks; a title cut inside a word would come back
    // with an extra blank.
    EXPECT_EQ(frame.titleLines().join(u' '), c.title);
    EXPECT_GE(plot.top(), frame.titleTop() + frame.titleLines().size() * 18 + 8);

    // Labels and titles inside the chart, none over another or the plot.
    std::vector<QRectF> texts;
    for (const std::vector<AxisTick> *ticks : {&frame.acrossTicks(), &frame.uprightTicks()}) {
        // Ticks whose label was left out for want of room have an empty text and take no part in
        // the overlap checks.
        for (const AxisTick &tick : *ticks) {
            if (!tick.label.isEmpty())
                texts.push_back(tick.labelRect);
        }
    }
    if (!c.across.title.isEmpty())
        texts.push_back(frame.acrossTitleRect());
    texts.push_back(frame.uprightTitleRect());
    // Each pair is compared once. Rectangles that merely share an edge do not count as
    // intersecting, so texts may touch the plot or each other.
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(inside.contains(texts[i])) << i;
        EXPECT_FALSE(texts[i].intersects(plot)) << i;
        for (size_t k = i + 1; k < texts.size(); ++k)
            EXPECT_FALSE(texts[i].intersects(texts[k])) << i << " " << k;
    }
    for (const LegendEntryPlace &entry : frame.legend().entries) {
        for (const QRectF &text : texts)
            EXPECT_GT(entry.y, text.bottom());
        // The small allowance is for rounding in the sums, where an entry ends exactly on the
        // edge.
        EXPECT_LE(entry.y + entry.lines.size() * 16.0, inside.bottom() + 1e-9);
        EXPECT_GE(entry.x, inside.left());
        EXPECT_LE(entry.x + frame.legendMetrics().markWidth + entry.textWidth, inside.right() + 1e-9);
    }

    // A tick and a grid line at each step of the time axis; labels from the
    // low end at a whole number of steps, each the tick's value at its tick.
    const TimeAxisSpan &up = c.upright.span;
    // Pixels grow downwards while times grow upwards, so the low end maps to the bottom of the
    // plot.
    EXPECT_DOUBLE_EQ(frame.yOf(up.low), plot.bottom());
    EXPECT_DOUBLE_EQ(frame.yOf(up.high), plot.top());
    ASSERT_EQ(int(frame.uprightTicks().size()), up.tickCount());
    for (size_t k = 0; k < frame.uprightTicks().size(); ++k) {
        const AxisTick &tick = frame.uprightTicks()[k];
        EXPECT_DOUBLE_EQ(tick.value, up.low + double(k) * up.step);
        EXPECT_DOUBLE_EQ(tick.pixel, frame.yOf(tick.value));
        EXPECT_TRUE(tick.grid);
        if (!tick.label.isEmpty()) {
            EXPECT_EQ(tick.label, QString::number(tick.value));
            EXPECT_DOUBLE_EQ(tick.labelRect.center().y(), tick.pixel);
            EXPECT_LT(tick.labelRect.right(), plot.left());
        }
    }
    EXPECT_FALSE(frame.uprightTicks().front().label.isEmpty());
    if (c.across.categories.isEmpty()) {
        EXPECT_DOUBLE_EQ(frame.xOf(c.across.span.low), plot.left());
        EXPECT_DOUBLE_EQ(frame.xOf(c.across.span.high), plot.right());
        EXPECT_FALSE(frame.acrossTicks().front().label.isEmpty());
        for (const AxisTick &tick : frame.acrossTicks())
            EXPECT_DOUBLE_EQ(tick.pixel, frame.xOf(tick.value));
    } else {
        // Each category in the middle of its share of the plot.
        EXPECT_DOUBLE_EQ(frame.xOf(-0.5), plot.left());
        EXPECT_DOUBLE_EQ(frame.xOf(c.across.categories.size() - 0.5), plot.right());
        ASSERT_EQ(frame.acrossTicks().size(), size_t(c.across.categories.size()));
        for (size_t k = 0; k < frame.acrossTicks().size(); ++k) {
            const AxisTick &tick = frame.acrossTicks()[k];
            EXPECT_EQ(tick.label, c.across.categories[int(k)]);
            EXPECT_DOUBLE_EQ(tick.labelRect.center().x(), frame.xOf(double(k)));
        }
        EXPECT_EQ(frame.categoryBorders().size(), size_t(c.across.categories.size() + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ChartFrameTest,
                         testing::Values(FrameCase{"spread in the window",
                                                   {640, 360},
                                                   "光と音の反応時間",
                                                   Kinds,
                                                   Times,
                                                   {"ひとりひとり", "クラスの平均"},
                                                   1},
                                         FrameCase{"pairs on paper",
                                                   {331, 264},
                                                   "ひとりひとりの光と音",
                                                   Light,
                                                   Light,
                                                   {"光＝音", "音が速い", "光が速い・同じ"},
                                                   1},
                                         FrameCase{"a long title in a narrow chart",
                                                   {300, 320},
                                                   "Light and sound reaction times (each pupil's median)",
                                                   Kinds,
                                                   Times,
                                                   {"Pupils", "Outliers (far from the box)", "Class mean"},
                                                   2},
                                         FrameCase{"pairs in a wide chart",
                                                   {900, 500},
                                                   "Each pupil's light and sound",
                                                   Light,
                                                   Light,
                                                   {"Light = sound"},
                                                   1}),
                         [](const testing::TestParamInfo<FrameCase> &info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in the
                             // names of parameterised tests, so the blanks are replaced; a new
                             // case name must avoid other punctuation and stay unique.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The labels of a narrow plot are spaced out, the grid keeps every step.
TEST(ChartFrame, ANarrowPlotSpacesItsLabelsOut)
{
    // The upright labels take 30 to the left of the plot, which leaves under 170 for six steps,
    // less than 29 each: too little for a 30 wide label at every tick.
    const ChartFrame frame(QRectF(0, 0, 200, 150), "t", Light, Light, {}, FakeTexts());
    std::vector<double> labelled;
    for (const AxisTick &tick : frame.acrossTicks()) {
        EXPECT_TRUE(tick.grid);
        if (!tick.label.isEmpty())
            labelled.push_back(tick.value);
    }
    EXPECT_EQ(frame.acrossTicks().size(), 7u);
    EXPECT_LT(labelled.size(), 7u);
    EXPECT_EQ(labelled.front(), 175);
}

ChartFrame SpreadFrame()
{
    return ChartFrame(QRectF(0, 0, 640, 360), "t", Kinds, Times, {}, FakeTexts());
}

TEST(ChartMarks, TheBoxAndItsWhiskersEndAtTheirFigures)
{
    const ChartFrame frame = SpreadFrame();
    // In order: low whisker, lower edge, median, upper edge, high whisker, then the outliers. The
    // box is drawn round category 1 with a half width of 0.25, hence the sides at 0.75 and 1.25.
    const BoxFigures box{200, 240, 260, 300, 340, {380}};
    const BoxPixels pixels = BoxPixelsOf(box, 1, 0.25, frame);
    EXPECT_DOUBLE_EQ(pixels.box.top(), frame.yOf(300));
    EXPECT_DOUBLE_EQ(pixels.box.bottom(), frame.yOf(240));
    EXPECT_DOUBLE_EQ(pixels.median, frame.yOf(260));
    EXPECT_DOUBLE_EQ(pixels.highWhisker, frame.yOf(340));
    EXPECT_DOUBLE_EQ(pixels.lowWhisker, frame.yOf(200));
    EXPECT_DOUBLE_EQ(pixels.box.left(), frame.xOf(0.75));
    EXPECT_DOUBLE_EQ(pixels.box.right(), frame.xOf(1.25));
    EXPECT_DOUBLE_EQ(pixels.box.center().x(), frame.acrossTicks()[1].pixel);
    EXPECT_TRUE(frame.plot().contains(pixels.box));
}

TEST(ChartMarks, EveryPupilsPointStandsAtTheirFigureBesideTheBoxAndOutliersAreMarked)
{
    const ChartFrame frame = SpreadFrame();
    // Three equal figures to be spread sideways, and 390, far above the next highest at 260, as
    // the one outlier.
    const std::vector<double> values{250, 250, 250, 260, 255, 390};
    const std::optional<BoxFigures> box = BoxOf(values);
    ASSERT_TRUE(box);
    const std::vector<PointMark> points = PupilPoints(values, box, 0, frame);
    ASSERT_EQ(points.size(), values.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].centre.y(), frame.yOf(values[i]));
        // A point may move sideways to avoid others but stays within 0.4 of its category's middle,
        // short of the border at 0.5, so it cannot be taken for the neighbouring category's.
        EXPECT_GE(points[i].centre.x(), frame.xOf(-0.4) - 1e-9);
        EXPECT_LE(points[i].centre.x(), frame.xOf(0.4) + 1e-9);
        EXPECT_TRUE(frame.plot().contains(points[i].centre));
        EXPECT_EQ(points[i].outlier, values[i] == 390) << values[i];
    }
    // The three at 250 side by side.
    EXPECT_NE(points[0].centre.x(), points[1].centre.x());
    EXPECT_NE(points[1].centre.x(), points[2].centre.x());
    EXPECT_NE(points[0].centre.x(), points[2].centre.x());
    // Without a box (no figures) nothing is an outlier.
    for (const PointMark &point : PupilPoints({300}, std::nullopt, 1, frame))
        EXPECT_FALSE(point.outlier);
}

TEST(ChartMarks, EachPairStandsAtTheLightAcrossAndTheSoundUp)
{
    std::vector<PupilSummary> pupils(4);
    pupils[0].lightFigure = 300, pupils[0].soundFigure = 250;
    pupils[1].lightFigure = 240, pupils[1].soundFigure = 240;
    pupils[2].lightFigure = 280; // no sound: left out
    pupils[3].lightFigure = 200, pupils[3].soundFigure = 330;
    // Only complete pairs count: three pupils give six figures, and the 280 without a sound does
    // not stretch the axes.
    const std::vector<double> shown = PairedFigures(pupils);
    EXPECT_EQ(shown.size(), 6u);
    const TimeAxisSpan span = TimeAxisSpanOf(shown);
    // Both axes get the same span, taken from the light and sound figures together, so every point
    // lies on the plot whichever of its figures is larger.
    const ChartFrame frame(QRectF(0, 0, 400, 360), "t", {span, {}, "光"}, {span, {}, "音"}, {}, FakeTexts());
    const std::vector<PairMark> points = PairPoints(pupils, frame);
    ASSERT_EQ(points.size(), 3u);
    // Points keep the pupils' order with the incomplete one skipped, so the third point is the
    // fourth pupil. Equal figures, 240 and 240, do not count as sound being faster.
    const struct {
        double light, sound;
        bool soundFaster;
    } expected[] = {{300, 250, true}, {240, 240, false}, {200, 330, false}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].centre, frame.pointOf(expected[i].light, expected[i].sound));
        EXPECT_EQ(points[i].soundFaster, expected[i].soundFaster);
        EXPECT_TRUE(frame.plot().contains(points[i].centre));
    }
}

} // namespace
