// The printout's layout, checked with a canvas that records every call.

#include "rules/PrintLayout.h"
#include "rules/Subject.h"

#include "rules/ResponseClock.h"
#include "rules/RunTimes.h"

#include <QStringList>

#include "QtPrinters.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Backs a PrintGrid with plain rows of strings. A row needs seven entries, empty ones included,
// because print() always announces seven columns and the cell callback indexes without a check.
struct Grid {
    std::vector<QStringList> rows;
    PrintGrid print() const
    {
        PrintGrid g;
        g.columns = 7;
        g.rows = int(rows.size());
        // The callback keeps a pointer to this Grid, not a copy of its rows, so the Grid must stay
        // alive and in place while the PrintGrid is used. The row count, by contrast, is fixed
        // when print() runs, so rows added later would not be announced.
        g.cell = [this](int c, int r) { return rows[size_t(r)][c]; };
        g.col0Width = 100;
        g.col1Width = 100;
        g.screenWidth = 710;
        return g;
    }
};

Grid OneRun()
{
    // Seven entries a row: the label, five trials and the average. The two empty trials and the
    // word in place of an average make this a run given up after three trials.
    return {{{QStringLiteral("刺  激"), QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
              QStringLiteral("４"), QStringLiteral("５"), QStringLiteral("平均")},
             {QStringLiteral("光の刺激"), QStringLiteral("250m秒"), QStringLiteral("260m秒"),
              QStringLiteral("270m秒"), QString(), QString(), QStringLiteral("リタイア")}}};
}

TEST(PrintMetrics, WorkedFigures)
{
    const Grid grid = OneRun();
    // The widths share out what the margins leave: 4760 - 2 * 236 = 4288, and 4288 * 100 / 710 is
    // 603.9, expected as 603.
    const PrintMetrics at600 = ComputePrintMetrics(600, 600, 4760, grid.print());
    EXPECT_EQ(at600.tableTop, 709);
    EXPECT_EQ(at600.tableLeft, 236);
    EXPECT_EQ(at600.rowHeight, 165);
    EXPECT_EQ(at600.headingX, 590);
    EXPECT_EQ(at600.headingY, 473);
    EXPECT_EQ(at600.cellPadding, 70);
    EXPECT_EQ(at600.firstColumnWidth, 603);
    EXPECT_EQ(at600.columnWidth, 603);
    const PrintMetrics at300 = ComputePrintMetrics(300, 300, 2380, grid.print());
    EXPECT_EQ(at300.tableTop, 354);
    EXPECT_EQ(at300.tableLeft, 118);
    // Half the resolution does not give exactly half the figure: 7 mm are 165.35 pixels at 600 dpi
    // and 82.68 at 300, hence 165 and 83.
    EXPECT_EQ(at300.rowHeight, 83);
    EXPECT_EQ(at300.headingX, 295);
    EXPECT_EQ(at300.headingY, 236);
    EXPECT_EQ(at300.cellPadding, 35);
}

TEST(PrintHeader, BothForms)
{
    // Number 0 stands for no number: the grade is then left out too, and only the name remains.
    EXPECT_EQ(PrintHeaderText(0, QStringLiteral("２年"), QStringLiteral("山田")),
              QStringLiteral("氏名：山田"));
    // The number splits at its last two digits: 1203 is class 12, pupil 3. The two cases below
    // show that a part that comes out as zero is still printed.
    EXPECT_EQ(PrintHeaderText(1203, QStringLiteral("２年"), QStringLiteral("山田")),
              QStringLiteral("２年 １２組 ３番　　氏名：山田"));
    EXPECT_EQ(PrintHeaderText(5, QStringLiteral("１年"), QStringLiteral("x")),
              QStringLiteral("１年 ０組 ５番　　氏名：x"));
    EXPECT_EQ(PrintHeaderText(1000, QStringLiteral("３年"), QStringLiteral("x")),
              QStringLiteral("３年 １０組 ０番　　氏名：x"));
    EXPECT_EQ(PrintJobTitle(QStringLiteral("pc01")), QStringLiteral("ミルトア-pc01-"));
}

// The title window's line of who is measured: the grade always, the number
// as its four digits were typed.
TEST(SubjectLine, GradeNumberAndName)
{
    EXPECT_EQ(SubjectLine({QStringLiteral("２年"), 0, QStringLiteral("山田")}), QStringLiteral("２年　山田"));
    EXPECT_EQ(SubjectLine({QStringLiteral("その他"), 0, QStringLiteral("x")}), QStringLiteral("その他　x"));
    EXPECT_EQ(SubjectLine({QStringLiteral("２年"), 1203, QStringLiteral("山田")}),
              QStringLiteral("２年　1203　山田"));
    // 105 is padded to 0105, so the class digits keep their places.
    EXPECT_EQ(SubjectLine({QStringLiteral("１年"), 105, QStringLiteral("x")}),
              QStringLiteral("１年　0105　x"));
}

// The log also pins the drawing order: texts go column by column, heading before time, and an
// empty cell makes no call. Column 0 and the headings are centred, as 236 + (603 - 40) / 2 = 517
// shows; times are set from the right edge, as 1442 - 50 - 70 = 1322 shows. The thick frame and
// its two dividers come before the thin lines.
TEST(PrintTable, OnePageOneRunExactly)
{
    const Grid grid = OneRun();
    RecordingPrinter printer(600, 4760);
    PrintTable(grid.print(), 6, QStringLiteral("氏名：山田"), QStringLiteral("pc01"), printer);
    EXPECT_EQ(printer.calls,
              (QStringList{QStringLiteral("portrait"), QStringLiteral("begin ミルトア-pc01-"),
                           QStringLiteral("end")}));
    // Table top 709, left 236, rows 165 high, columns 603 wide (the first
    // too), cell padding 70, text (165 - 40) div 2 = 62 below a row's top;
    // the recording canvas makes every character 10 pixels wide.
    const QStringList expected = {
        QStringLiteral("font ＭＳ明朝 16"),       QStringLiteral("text 590,473 氏名：山田"),
        QStringLiteral("font ＭＳ明朝 12"),       QStringLiteral("text 517,771 刺  激"),
        QStringLiteral("text 517,936 光の刺激"),  QStringLiteral("text 1135,771 １"),
        QStringLiteral("text 1322,936 250m秒"),   QStringLiteral("text 1738,771 ２"),
        QStringLiteral("text 1925,936 260m秒"),   QStringLiteral("text 2341,771 ３"),
        QStringLiteral("text 2528,936 270m秒"),   QStringLiteral("text 2944,771 ４"),
        QStringLiteral("text 3547,771 ５"),       QStringLiteral("text 4145,771 平均"),
        QStringLiteral("text 4347,936 リタイア"), QStringLiteral("pen 5"),
        QStringLiteral("move 236,709"),           QStringLiteral("line 4457,709"),
        QStringLiteral("line 4457,1039"),         QStringLiteral("line 236,1039"),
        QStringLiteral("line 236,709"),           QStringLiteral("move 236,874"),
        QStringLiteral("line 4457,874"),          QStringLiteral("move 839,709"),
        QStringLiteral("line 839,1039"),          QStringLiteral("pen 1"),
        QStringLiteral("move 1442,709"),          QStringLiteral("line 1442,1039"),
        QStringLiteral("move 2045,709"),          QStringLiteral("line 2045,1039"),
        QStringLiteral("move 2648,709"),          QStringLiteral("line 2648,1039"),
        QStringLiteral("move 3251,709"),          QStringLiteral("line 3251,1039"),
        QStringLiteral("move 3854,709"),          QStringLiteral("line 3854,1039"),
        QStringLiteral("move 236,874"),           QStringLiteral("line 4457,874"),
    };
    // Compares the entire log, so an extra call or a changed order fails here, while the tests
    // below only look for single entries.
    EXPECT_EQ(printer.canvas.log, expected);
}

TEST(PrintTable, FourColumnsAPageMakeTwoPages)
{
    const Grid grid = OneRun();
    RecordingPrinter printer(600, 4760);
    // The 4 counts the columns beside column 0, which is repeated on each page: the six others
    // split into four and two.
    PrintTable(grid.print(), 4, QStringLiteral("氏名：山田"), QStringLiteral("pc01"), printer);
    const QStringList &log = printer.canvas.log;
    EXPECT_EQ(log.count(QStringLiteral("page")), 1);
    // The name is printed once when a table goes on sideways; when its runs go on to a further
    // page, it is repeated there, as the tests below expect.
    EXPECT_EQ(log.filter(QStringLiteral("氏名")).size(), 1);
    const qsizetype page = log.indexOf(QStringLiteral("page"));
    const QStringList second = log.mid(page + 1);
    // Page 2: column 0 again, then grid columns 5 and 6, in a frame 603 + 2 * 603 wide
    // (right edge at 2045) with one thin column line.
    EXPECT_TRUE(second.contains(QStringLiteral("text 517,771 刺  激")));
    EXPECT_TRUE(second.contains(QStringLiteral("text 1135,771 ５")));
    EXPECT_TRUE(second.contains(QStringLiteral("text 1935,936 リタイア")));
    EXPECT_TRUE(second.contains(QStringLiteral("line 2045,709")));
    // A thin column line starts with a move to its top, whereas the frame's right edge is reached
    // by a line from the corner before. Having the line but no move at 2045 shows that the frame
    // ends there.
    EXPECT_FALSE(second.contains(QStringLiteral("move 2045,709")));
    EXPECT_TRUE(log.mid(0, page).contains(QStringLiteral("move 2648,709"))); // page 1 is four columns wide
}

// The heading row and the given number of runs, each with its own time.
Grid Runs(int count)
{
    Grid grid = OneRun();
    // Drops the sample run, so that only the heading row is left before the numbered runs are
    // added.
    grid.rows.pop_back();
    for (int i = 1; i <= count; ++i) {
        // Run i has the time 100 + i, which identifies it in the log. The same text also stands in
        // the average column, so a search must include the x position to find one entry.
        grid.rows.push_back({QStringLiteral("光の刺激"), QStringLiteral("%1m秒").arg(100 + i), QString(),
                             QString(), QString(), QString(), QStringLiteral("%1m秒").arg(100 + i)});
    }
    return grid;
}

TEST(PrintTable, RunsThatDoNotFitOnePageGoOnTheNext)
{
    // A4 at 600 dpi: table top 709, rows 165 high, so 37 rows (the heading row and 36 runs)
    // end at 6814 with the frame's thick line inside the 6849 of the page.
    struct Case {
        int runs, pages;
    };
    // The counts sit on both sides of each page's limit: 36 runs fill one page and 72 fill two,
    // since the repeated heading row takes one of the 37 rows every time.
    for (const Case &c : {Case{1, 1}, Case{36, 1}, Case{37, 2}, Case{50, 2}, Case{72, 2}, Case{73, 3}}) {
        const Grid grid = Runs(c.runs);
        RecordingPrinter printer(600, 4760);
        PrintTable(grid.print(), 6, QStringLiteral("氏名：山田"), QStringLiteral("pc01"), printer);
        EXPECT_EQ(printer.calls.count(QStringLiteral("end")), 1);
        // The canvas logs a page only when a new one begins, so there is one entry fewer than
        // there are pages.
        EXPECT_EQ(printer.canvas.log.count(QStringLiteral("page")), c.pages - 1) << c.runs;
        EXPECT_EQ(printer.canvas.log.count(QStringLiteral("text 590,473 氏名：山田")), c.pages) << c.runs;
        EXPECT_EQ(printer.canvas.log.count(QStringLiteral("text 517,771 刺  激")), c.pages) << c.runs;
    }
}

TEST(PrintTable, FiftyRunsOnTwoPagesWithTheHeadingOnBoth)
{
    const Grid grid = Runs(50);
    RecordingPrinter printer(600, 4760);
    PrintTable(grid.print(), 6, QStringLiteral("氏名：山田"), QStringLiteral("pc01"), printer);
    const QStringList &log = printer.canvas.log;
    ASSERT_EQ(log.count(QStringLiteral("page")), 1);
    const qsizetype page = log.indexOf(QStringLiteral("page"));
    const QStringList pages[2] = {log.mid(0, page), log.mid(page + 1)};
    for (const QStringList &onPage : pages) {
        EXPECT_TRUE(onPage.contains(QStringLiteral("text 590,473 氏名：山田")));
        for (const QString &heading :
             {QStringLiteral("text 517,771 刺  激"), QStringLiteral("text 1135,771 １"),
              QStringLiteral("text 4145,771 平均")})
            EXPECT_TRUE(onPage.contains(heading)) << heading.toStdString();
    }
    // Runs 1 to 36 on page 1, 37 to 50 from the top of page 2; texts 62 below the row's top, and
    // "1xxm秒" is 50 wide: x = 839 + 603 - 50 - 70.
    for (int run = 1; run <= 50; ++run) {
        const int onPage = run <= 36 ? 0 : 1;
        // Row 0 is the heading on both pages, so run 37 is row 1 of the second page, with its text
        // at 709 + 165 + 62 = 936, the same height as run 1.
        const int row = run - 36 * onPage;
        const QString text = QStringLiteral("text 1322,%1 %2m秒").arg(709 + row * 165 + 62).arg(100 + run);
        EXPECT_TRUE(pages[onPage].contains(text)) << text.toStdString();
        // Counted over both pages, so a run repeated at the page break would fail.
        EXPECT_EQ(log.count(text), 1) << text.toStdString();
    }
    // Each page's frame ends under its last row.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 4457,6814")));
    // Fourteen runs and the heading make 15 rows: 709 + 15 * 165 = 3184.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("line 4457,3184")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("line 4457,6814")));
}

TEST(PrintTable, TimesOfASecondOrMoreShrinkIntoTheirCell)
{
    // Characters 60 wide at 12 points: a cell's room is 603 - 2 * 70 = 463.
    // Column 2 runs from 1442 to 2045; a text of width w stands at
    // 2045 - w - 70, so it fits when it starts at 1442 + 70 or further right.
    struct Case {
        QString time;
        int size;
    };
    // A time of 1270 ms has 8 characters: 480 wide at 12 points, too wide for 463, but 440 at 11.
    // One of 14440 ms has 9: 495 at 11 points, 450 at 10.
    for (const Case &c : {Case{TimeText(999), 12}, Case{TimeText(1270), 11}, Case{TimeText(14440), 10},
                          Case{TimeText(MaxTrialTimeMs), 6}}) {
        Grid grid = OneRun();
        grid.rows[1][2] = c.time;
        RecordingPrinter printer(600, 4760);
        printer.canvas.charWidth = 60;
        // Without this the width would stay the same at every size, and shrinking could never make
        // a text fit.
        printer.canvas.widthFollowsSize = true;
        PrintTable(grid.print(), 6, QString(), QString(), printer);
        const QStringList &log = printer.canvas.log;
        const int width = 60 * c.size / 12 * int(c.time.size());
        const int x = 2045 - width - 70;
        EXPECT_GE(x, 1442 + 70) << c.time.toStdString();
        const qsizetype at = log.indexOf(QStringLiteral("text %1,936 %2").arg(x).arg(c.time));
        // The position must be above 0, not just found, because the entry before it is read next.
        ASSERT_GT(at, 0) << c.time.toStdString();
        if (c.size == 12) {
            EXPECT_FALSE(log[at - 1].startsWith(QStringLiteral("font"))) << c.time.toStdString();
            EXPECT_FALSE(log[at + 1].startsWith(QStringLiteral("font"))) << c.time.toStdString();
        } else {
            EXPECT_EQ(log[at - 1], QStringLiteral("font ＭＳ明朝 %1").arg(c.size));
            // The table's size has to come back right after the shrunken text, or the cells drawn
            // later would be small as well.
            EXPECT_EQ(log[at + 1], QStringLiteral("font ＭＳ明朝 12"));
        }
        // The ordinary times beside it keep the table's size and place.
        EXPECT_TRUE(log.contains(QStringLiteral("text 1072,936 250m秒")));
        EXPECT_TRUE(log.contains(QStringLiteral("text 2278,936 270m秒")));
    }
}

TEST(PrintTable, ATextWiderThanItsColumnIsNotClipped)
{
    // The canvas keeps 10 pixels a character at every size here, so these 100 digits stay 1000
    // wide and cannot fit the 463 of room. The text is still drawn whole from the right edge and
    // runs over into column 0.
    Grid grid = OneRun();
    grid.rows[1][1] = QString(100, u'9');
    RecordingPrinter printer(600, 4760);
    PrintTable(grid.print(), 6, QString(), QString(), printer);
    // x = 236 + 603 + 603 - 1000 - 70 lies left of the column's line at 839.
    EXPECT_TRUE(printer.canvas.log.contains(QStringLiteral("text 372,936 ") + QString(100, u'9')));
}

} // namespace
