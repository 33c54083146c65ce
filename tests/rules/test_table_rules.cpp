// The results table as data: rows of runs, the three height rules, cell text
// positions and the caption.

#include "rules/CellTextPlacement.h"
#include "rules/ResultsModel.h"
#include "rules/ResultsTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules by which runs fill the results table and change the height of its window. Row 0
// holds the titles, and the grid starts with one empty row below it. OpenRunRow either reuses that
// row or adds one, moves currentRow along and returns what the window should do; ClearTable goes
// back to the one empty row. The last test covers the arithmetic of text positions and the
// caption, which needs no grid.
class TableRules : public ::testing::Test
{
protected:
    void SetUp() override { SetTitles(grid, TableTitles, 6); }
    ResultsModel grid;
    std::int32_t currentRow = 1;
};

TEST_F(TableRules, StartsWithTitlesAndOneEmptyRow)
{
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("刺  激"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("１"));
    EXPECT_EQ(grid.cell(6, 0), QStringLiteral("平均"));
    EXPECT_FALSE(grid.hasResults());
    EXPECT_EQ(TableClientWidth(), 710);
    EXPECT_EQ(CreationClientHeight(), 51);
}

TEST_F(TableRules, FirstRunShowsTheTableAndUsesRowOne)
{
    const TableChange change = OpenRunRow(grid, currentRow, false, QStringLiteral("光の刺激"));
    EXPECT_TRUE(change.show);
    // An empty height means that the window keeps the one it has: the empty row was used and none
    // was added.
    EXPECT_FALSE(change.clientHeight);
    EXPECT_EQ(currentRow, 1);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("光の刺激"));
}

TEST_F(TableRules, LaterRunsAddRowsAndGrowTheWindow)
{
    OpenRunRow(grid, currentRow, false, QStringLiteral("光の刺激"));
    grid.setCell(6, 1, QStringLiteral("リタイア"));
    const TableChange second = OpenRunRow(grid, currentRow, true, QStringLiteral("音の刺激"));
    EXPECT_EQ(currentRow, 2);
    EXPECT_EQ(grid.rowCount(), 3);
    // The height follows the number of rows with the titles: 25 * 3 + 3 = 78, and the fourth row
    // below gives 25 * 4 + 3 = 103.
    EXPECT_EQ(second.clientHeight, 78);
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("音の刺激"));
    for (int col = 1; col <= 6; ++col)
        EXPECT_TRUE(grid.cell(col, 2).isEmpty());
    EXPECT_EQ(OpenRunRow(grid, currentRow, true, QStringLiteral("光の刺激")).clientHeight, 103);
}

TEST_F(TableRules, ClearingLeavesOneEmptyRowAndTheNextRunReusesIt)
{
    OpenRunRow(grid, currentRow, false, QStringLiteral("光の刺激"));
    OpenRunRow(grid, currentRow, true, QStringLiteral("音の刺激"));
    const TableChange cleared = ClearTable(grid, currentRow);
    EXPECT_TRUE(cleared.show);
    // Clearing has its own rule: two rows give 54 here, where the growth rule would give 53 and
    // the height at creation is 51.
    EXPECT_EQ(cleared.clientHeight, 54);
    EXPECT_EQ(currentRow, 1);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(grid.hasResults());
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("刺  激"));

    // The flag is true as for a later run, yet the empty row is reused and the height stays. What
    // decides is that the table has no results.
    EXPECT_FALSE(OpenRunRow(grid, currentRow, true, QStringLiteral("音の刺激")).clientHeight);
    EXPECT_EQ(currentRow, 1);
    OpenRunRow(grid, currentRow, true, QStringLiteral("光の刺激"));
    EXPECT_EQ(currentRow, 2);
}

TEST_F(TableRules, ClearRowKeepsTheStimulus)
{
    OpenRunRow(grid, currentRow, false, QStringLiteral("光の刺激"));
    for (int col = 1; col <= 6; ++col)
        grid.setCell(col, 1, QStringLiteral("x"));
    grid.ClearRow(1);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("光の刺激"));
    for (int col = 1; col <= 6; ++col)
        EXPECT_TRUE(grid.cell(col, 1).isEmpty());
}

TEST_F(TableRules, AThousandRunsKeepTheRowAndHeightRules)
{
    OpenRunRow(grid, currentRow, false, QStringLiteral("光の刺激"));
    TableChange last;
    for (int run = 2; run <= 1000; ++run)
        last = OpenRunRow(grid, currentRow, true, QStringLiteral("音の刺激"));
    EXPECT_EQ(currentRow, 1000);
    EXPECT_EQ(grid.rowCount(), 1001);
    // 25,028, far more than a 16-bit coordinate leaves for comfort in other uses; the rule itself
    // sets no upper bound on the rows tested here.
    EXPECT_EQ(last.clientHeight, 25 * 1001 + 3);
}

TEST(TableText, CellPositionsAndCaption)
{
    // Halfway between the edges less half the text: (200 + 300 - 26) / 2 = 237. Right-aligned text
    // ends 2 short of the edge: 300 - 60 - 2 = 238.
    EXPECT_EQ(CenteredTextX(200, 300, 26), 237);
    EXPECT_EQ(RightAlignedTextX(300, 60), 238);
    EXPECT_EQ(CellTextTop(25), 32);
    EXPECT_EQ(TableCaption(QStringLiteral("山田太郎")), QStringLiteral("反応結果 : 氏名　【山田太郎】"));
    EXPECT_EQ(TableCaption(QString()), QStringLiteral("反応結果 : 氏名　【】"));
}

} // namespace
