// The class overview charts' legend in rows: every entry's mark and text
// inside the width, in the texts' order, rows one below the other, and a
// text too wide for a row of its own in lines; measured in a font where
// every character is 10 wide.

#include "rules/OverviewChartLayout.h"

#include <gtest/gtest.h>

namespace {

double WidthOf(const QString &text)
{
    return 10.0 * text.size();
}

// At its blanks, else anywhere (as Japanese breaks).
QStringList InLines(const QString &text, double room)
{
    const int perLine = std::max(1, int(room / 10));
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (joined.size() <= perLine) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        while (line.size() > perLine) {
            lines << line.left(perLine);
            line = line.mid(perLine);
        }
    }
    lines << line;
    return lines;
}

TEST(LegendInRows, EveryEntryFitsItsRowInOrderAndRowsDoNotOverlap)
{
    const LegendMetrics metrics{20, 15, 16, 4};
    const struct {
        const char *what;
        QStringList texts;
        double width;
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
            EXPECT_EQ(entry.lines.join(c.texts[int(i)].contains(u' ') ? u" " : u""), c.texts[int(i)]);
            for (const QString &line : entry.lines)
                EXPECT_LE(WidthOf(line), entry.textWidth);
            EXPECT_GE(entry.x, 0);
            if (c.width > 0)
                EXPECT_LE(entry.x + metrics.markWidth + entry.textWidth, c.width);
            if (c.rowOf[i] == int(rowTops.size()))
                rowTops.push_back(entry.y);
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
            bottom = std::max(bottom, entry.y + double(entry.lines.size()) * metrics.lineHeight);
        }
        EXPECT_EQ(places.height, bottom);
    }
}

TEST(LegendInRows, ARowIsCentred)
{
    const LegendPlaces places = LegendInRows({"abc", "de"}, 200, {20, 10, 16, 4}, WidthOf, InLines);
    ASSERT_EQ(places.entries.size(), 2u);
    // 20 + 30, 10, 20 + 20: 100 of 200.
    EXPECT_EQ(places.entries[0].x, 50);
    EXPECT_EQ(places.entries[1].x, 110);
}

TEST(LabelInterval, EveryLabelStandsWholeBesideTheNext)
{
    const TimeAxisSpan span{0, 1000, 200}; // 6 labels
    const struct {
        double length, interval;
    } cases[] = {{300, 200}, {179, 400}, {80, 600}, {20, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(LabelInterval(span, 30, c.length), c.interval) << c.length;
}

} // namespace
