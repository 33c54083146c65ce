// The printed class overview's layout, checked with a canvas that records
// every call: the heading, the figures and the charts' places on the first
// page, the pupils' table over the pages it needs with its heading row on
// each, and the page numbers.

#include "rules/OverviewReportLayout.h"

#include "rules/FontFitting.h"
#include "rules/RunRecord.h"

#include "QtPrinters.h"
#include "RecordingCanvas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every pupil with a name of their own ("児童001" …), a number, and light and
// sound figures; every third one sound-faster.
ClassReport Class(int pupils, const QString &grade = QStringLiteral("２年"))
{
    ClassReport report;
    report.gradeText = grade;
    report.from = QDate(2026, 12, 1);
    report.to = QDate(2026, 12, 14);
    report.printed = QDate(2026, 12, 15);
    for (int i = 1; i <= pupils; ++i) {
        PupilSummary pupil;
        pupil.gradeText = QStringLiteral("２年");
        pupil.studentNo = 1200 + i;
        pupil.name = QStringLiteral("児童%1").arg(i, 3, 10, QLatin1Char('0'));
        pupil.lightBest = 200 + i;
        pupil.lightFigure = 250 + i;
        pupil.soundBest = 180 + i;
        pupil.soundFigure = i % 3 == 0 ? 240 + i : 260 + i;
        pupil.runs = 4;
        pupil.falseStarts = i % 2;
        pupil.tooFast = i % 5 == 0;
        pupil.lapses = i % 7 == 0;
        report.pupils.push_back(pupil);
    }
    report.figures = FiguresOf(report.pupils);
    return report;
}

struct Printed {
    QStringList log;
    std::vector<QStringList> pages;
    int pageCount = 0;
    int tableSize = 0;
};

// Prints the report on an A4 canvas at 600 dpi; the charts are logged as
// "chart spread x,y wxh".
Printed Print(const ClassReport &report, int charWidth = 10, bool widthFollowsSize = false)
{
    RecordingCanvas canvas(600, 4760);
    canvas.charWidth = charWidth;
    canvas.widthFollowsSize = widthFollowsSize;
    OverviewReportLayout layout(report, canvas);
    canvas.log.clear();
    layout.draw([&](ReportChart chart, const QRect &area) {
        canvas.log << QStringLiteral("chart %1 %2,%3 %4x%5")
                          .arg(chart == ReportChart::Spread ? QStringLiteral("spread")
                                                            : QStringLiteral("pairs"))
                          .arg(area.x())
                          .arg(area.y())
                          .arg(area.width())
                          .arg(area.height());
    });
    Printed printed{canvas.log, std::vector<QStringList>(1), layout.pageCount(), layout.tablePointSize()};
    for (const QString &line : canvas.log) {
        if (line == QStringLiteral("page"))
            printed.pages.emplace_back();
        else
            printed.pages.back() << line;
    }
    return printed;
}

// The y of the text line that ends with the given text, or -1.
int TextY(const QStringList &page, const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^text (\\d+),(\\d+) (.*)$"));
    for (const QString &line : page) {
        const auto match = form.match(line);
        if (match.hasMatch() && match.captured(3) == text)
            return match.captured(2).toInt();
    }
    return -1;
}

TEST(OverviewReportTexts, HeadingFiguresAndPageNumbers)
{
    EXPECT_EQ(ReportTitle(QStringLiteral("２年")), QStringLiteral("クラスの結果　学年：２年"));
    EXPECT_EQ(ReportTitle(QString()), QStringLiteral("クラスの結果　学年：すべて"));
    EXPECT_EQ(ReportDates(QDate(2026, 12, 1), QDate(2026, 12, 14), QDate(2026, 12, 15)),
              QStringLiteral("期間：2026/12/01〜2026/12/14　　印刷日：2026/12/15"));
    EXPECT_EQ(ReportDates(QDate(2026, 12, 14), QDate(2026, 12, 14), QDate(2026, 12, 14)),
              QStringLiteral("期間：2026/12/14　　印刷日：2026/12/14"));
    EXPECT_EQ(ReportPageNumber(2, 3), QStringLiteral("2 / 3"));

    ClassFigures figures;
    figures.soundFigures = {230, 250};
    figures.soundMean = 240.4;
    figures.soundMedian = 240;
    figures.tooFast = 3;
    figures.lapses = 2;
    const QStringList lines = ReportFigureLines(figures);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("光：記録なし"));
    EXPECT_EQ(lines[1], QStringLiteral("音：平均 240 ms・中央値 240 ms（2人）"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("%1 ms以上 %2 ms以下").arg(TooFastMs).arg(LapseMs)));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("%1 ms未満（速すぎ）3回").arg(TooFastMs)));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("%1 ms超（見ていなかった）2回").arg(LapseMs)));
}

TEST(OverviewReportTexts, ATextCutShortToItsRoom)
{
    // Every character (UTF-16 unit) 10 wide.
    const auto width = [](const QString &text) { return 10 * int(text.size()); };
    struct Case {
        QString text;
        int room;
        QString shown;
    };
    const QString kanji = QString::fromUcs4(U"𠮷野家");
    for (const Case &c :
         {Case{QStringLiteral("山田花子"), 40, QStringLiteral("山田花子")},
          Case{QStringLiteral("山田花子"), 39, QStringLiteral("山田…")},
          Case{QStringLiteral("山田花子"), 20, QStringLiteral("山…")},
          Case{QStringLiteral("山田花子"), 5, QStringLiteral("…")}, Case{kanji, 29, QStringLiteral("…")},
          Case{kanji, 39, kanji.left(2) + u'…'}, Case{QString(), 0, QString()}})
        EXPECT_EQ(ElidedText(c.text, c.room, width), c.shown) << c.text.toStdString() << " in " << c.room;
}

TEST(OverviewReportLayout, FirstPageHeadingFiguresSentenceAndCharts)
{
    const ClassReport report = Class(3);
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), 1u);
    const QStringList &page = printed.pages[0];
    // Margins of 10 mm (236 at 600 dpi); every text 40 high; 1, 2 and 3 mm
    // are 24, 47 and 71.
    EXPECT_TRUE(page.contains(QStringLiteral("text 236,236 クラスの結果　学年：２年")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("text 236,300 期間：2026/12/01〜2026/12/14　　印刷日：2026/12/15")));
    EXPECT_TRUE(page.contains(QStringLiteral("move 236,387")));
    EXPECT_TRUE(page.contains(QStringLiteral("line 4524,387")));
    const QStringList figures = ReportFigureLines(report.figures);
    for (int i = 0; i < figures.size(); ++i)
        EXPECT_EQ(TextY(page, figures[i]), 458 + 40 * i) << figures[i].toStdString();
    EXPECT_EQ(report.figures.pairedPupils, 3);
    EXPECT_TRUE(page.contains(QStringLiteral("text 236,665 ") + PairedSentence(report.figures)));
    // Two charts side by side, 6 mm apart, 70 mm high; the table 5 mm below.
    EXPECT_TRUE(page.contains(QStringLiteral("chart spread 236,776 2073x1654")));
    EXPECT_TRUE(page.contains(QStringLiteral("chart pairs 2451,776 2073x1654")));
    // The table's heading row two lines high (127), its rows 87 with the
    // texts in their middle.
    const int firstRow = 2548 + 127 + (87 - 40) / 2;
    EXPECT_EQ(TextY(page, QStringLiteral("児童001")), firstRow);
    EXPECT_EQ(TextY(page, QStringLiteral("児童003")), firstRow + 2 * 87);
    EXPECT_TRUE(page.contains(QStringLiteral("move 236,2548")));
    // The page number centred under the table: "1 / 1" is 50 wide.
    EXPECT_TRUE(page.contains(QStringLiteral("text 2355,6573 1 / 1")));
}

TEST(OverviewReportLayout, ThePupilsTableGoesOnOverThePagesItNeeds)
{
    // 43 rows below the charts on the first page, 69 on each later one.
    struct Case {
        int pupils, pages;
    };
    for (const Case &c : {Case{0, 1}, Case{1, 1}, Case{43, 1}, Case{44, 2}, Case{112, 2}, Case{113, 3},
                          Case{120, 3}, Case{181, 3}, Case{182, 4}}) {
        const ClassReport report = Class(c.pupils);
        const Printed printed = Print(report);
        EXPECT_EQ(printed.pageCount, c.pages) << c.pupils;
        ASSERT_EQ(int(printed.pages.size()), c.pages) << c.pupils;
        for (int p = 0; p < c.pages; ++p) {
            const QStringList &page = printed.pages[size_t(p)];
            // The heading row on every page, each of its texts once.
            for (const QString &heading :
                 {QStringLiteral("番号"), QStringLiteral("氏名"), QStringLiteral("光 中央値"),
                  QStringLiteral("音 中央値"), QStringLiteral("フライング"), QStringLiteral("遅すぎ")})
                EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^text \\d+,\\d+ ") + heading + u'$'))
                              .size(),
                          1)
                    << c.pupils << " page " << p + 1 << " " << heading.toStdString();
            EXPECT_EQ(page.filter(QStringLiteral(" %1 / %2").arg(p + 1).arg(c.pages)).size(), 1) << c.pupils;
            // Nothing below the page number's line.
            for (const QString &line : page) {
                const QStringList parts = line.section(u' ', 1, 1).split(u',');
                if (parts.size() == 2 && !line.startsWith(QStringLiteral("chart")))
                    EXPECT_LE(parts[1].toInt(), 6573) << line.toStdString();
            }
        }
        // Every pupil once, in order, from page to page.
        int lastPage = 0, lastY = 0;
        for (const PupilSummary &pupil : report.pupils) {
            int found = 0;
            for (int p = 0; p < c.pages; ++p) {
                const int y = TextY(printed.pages[size_t(p)], pupil.name);
                if (y < 0)
                    continue;
                ++found;
                EXPECT_TRUE(p > lastPage || (p == lastPage && y > lastY)) << pupil.name.toStdString();
                lastPage = p;
                lastY = y;
            }
            EXPECT_EQ(found, 1) << pupil.name.toStdString();
        }
        // Later pages start with the report's title and period.
        for (int p = 1; p < c.pages; ++p)
            EXPECT_EQ(TextY(printed.pages[size_t(p)],
                            ReportTitle(report.gradeText) + QStringLiteral("　　")
                                + ReportDates(report.from, report.to, report.printed)),
                      236);
        // The charts on the first page only.
        EXPECT_EQ(printed.log.filter(QStringLiteral("chart ")).size(), 2);
        EXPECT_EQ(printed.pages[0].filter(QStringLiteral("chart ")).size(), 2);
    }
}

TEST(OverviewReportLayout, EveryGradeAddsAGradeColumn)
{
    for (const QString &grade : {QString(), QStringLiteral("２年")}) {
        const Printed printed = Print(Class(2, grade));
        const QStringList &page = printed.pages[0];
        EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^text \\d+,\\d+ 学年$"))).size(),
                  grade.isEmpty() ? 1 : 0);
        EXPECT_EQ(page.filter(QRegularExpression(QStringLiteral("^text \\d+,\\d+ ２年$"))).size(),
                  grade.isEmpty() ? 2 : 0);
        EXPECT_TRUE(page.contains(QStringLiteral("text 236,236 ") + ReportTitle(grade)));
    }
}

TEST(OverviewReportLayout, ATableTooWideForThePageBreaksItsHeadingsThenIsSetSmallerAndCutsLongNames)
{
    // Characters 120 wide at 12 points, in proportion at other sizes (100 at
    // 10, 90 at 9, 80 at 8). Besides the name the columns' widest texts have
    // 36 characters (34 with the headings broken at their blanks: "光 中央値"
    // becomes "光" over "中央値"), and each of the 10 columns 2 * 35 of pads;
    // 4288 lie between the margins. With names of 5 characters the table
    // fits at 9 points once its headings are broken. A longer name counts
    // only 30 mm (709) in choosing the size: with one of 20 or 40 characters
    // the table is at 8 points, and the name takes the rest of the page's
    // width and is cut short ("…") there, rather than the table being made
    // smaller still or running over the margin.
    struct Case {
        int nameLength, charWidth, size;
        bool broken, cut;
    };
    for (const Case &c : {Case{4, 10, 10, false, false}, Case{4, 120, 9, true, false},
                          Case{20, 120, 8, true, true}, Case{40, 120, 8, true, true}}) {
        SCOPED_TRACE(QStringLiteral("name of %1, characters %2 wide")
                         .arg(c.nameLength)
                         .arg(c.charWidth)
                         .toStdString());
        ClassReport report = Class(5);
        const QString name(c.nameLength, u'名');
        report.pupils[2].name = name;
        const Printed printed = Print(report, c.charWidth, true);
        const QStringList &page = printed.pages[0];
        EXPECT_EQ(printed.tableSize, c.size);
        int right = 0;
        for (const QString &line : page.filter(QRegularExpression(QStringLiteral("^line "))))
            right = std::max(right, line.section(u' ', 1).section(u',', 0, 0).toInt());
        EXPECT_LE(right, 4524);
        EXPECT_TRUE(page.contains(QStringLiteral("text 236,236 ") + ReportTitle(report.gradeText)));

        const auto drawn = [&](const QString &text) {
            return page.filter(QRegularExpression(QStringLiteral("^text \\d+,\\d+ ") + text + u'$')).size();
        };
        EXPECT_EQ(drawn(QStringLiteral("光 中央値")), c.broken ? 0 : 1);
        EXPECT_EQ(drawn(QStringLiteral("中央値")), c.broken ? 2 : 0);
        EXPECT_EQ(drawn(QStringLiteral("（ms）")), 4);

        // The name whole, or its start with "…" in what the other columns
        // leave of the page's width.
        const QStringList names = page.filter(QRegularExpression(QStringLiteral("^text \\d+,\\d+ 名+…?$")));
        ASSERT_EQ(names.size(), 1);
        const QString shown = names[0].section(u' ', 2);
        EXPECT_EQ(shown == name, !c.cut) << shown.toStdString();
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(u'…'));
            const int charWidth = c.charWidth * c.size / 12;
            const int nameRoom = 4288 - (34 * charWidth + 9 * 2 * 35) - 2 * 35;
            EXPECT_LE(int(shown.size()) * charWidth, nameRoom);
            EXPECT_GT(int(shown.size() + 1) * charWidth, nameRoom);
            EXPECT_EQ(right, 4524);
        }
    }
}

} // namespace
