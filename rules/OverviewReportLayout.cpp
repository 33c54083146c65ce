/*
 * Lays out a class report for printing: a heading block, two charts side by side and a table that
 * may run over several pages. The constructor does the measuring: it stores the heading texts with
 * their places, fits the table's columns and font size to the page, and derives how many rows a
 * page holds. pageCount and draw rely on those results. The canvas carries one current font, so
 * code that measures or draws text must set the right one first.
 */
#include "OverviewReportLayout.h"

#include "rules/FontFitting.h"
#include "rules/RunRecord.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// A missing value becomes an empty text, which drawTable leaves blank, so it cannot be mistaken
// for 0.
QString Number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

// Sample text whose height stands for a line of the current font.
const QString Measure = QStringLiteral("W");

} // namespace

QString KindFigures(const QString &kind, const std::optional<double> &mean,
                    const std::optional<double> &median, size_t pupils)
{
    // One missing figure is enough for the "no record" text.
    if (!mean || !median)
        return QCoreApplication::translate("OverviewReport", "%1：記録なし").arg(kind);
    // All four texts go into one arg call, so a '%' sequence inside one of them is not replaced by
    // the next.
    return QCoreApplication::translate("OverviewReport", "%1：平均 %2 ms・中央値 %3 ms（%4人）")
        .arg(kind, QString::number(*mean, 'f', 0), QString::number(*median, 'f', 0), QString::number(pupils));
}

QString ReportTitle(const QString &gradeText)
{
    return QCoreApplication::translate("OverviewReport", "クラスの結果　学年：%1")
        .arg(gradeText.isEmpty() ? QCoreApplication::translate("OverviewReport", "すべて") : gradeText);
}

QString ReportDates(const QDate &from, const QDate &to, const QDate &printed)
{
    // A period of a single day is written as one date, not as a range.
    const QString period = from == to
        ? DateText(from)
        : QCoreApplication::translate("OverviewReport", "%1〜%2").arg(DateText(from), DateText(to));
    return QCoreApplication::translate("OverviewReport", "期間：%1　　印刷日：%2")
        .arg(period, DateText(printed));
}

QStringList ReportFigureLines(const ClassFigures &figures)
{
    // The number of pupils is taken per kind, so the light and sound lines may show different
    // counts.
    return {KindFigures(QCoreApplication::translate("OverviewReport", "光"), figures.lightMean,
                        figures.lightMedian, figures.lightFigures.size()),
            KindFigures(QCoreApplication::translate("OverviewReport", "音"), figures.soundMean,
                        figures.soundMedian, figures.soundFigures.size()),
            QCoreApplication::translate("OverviewReport",
                                        "一人ひとりの値は、その人の %1 ms以上 %2 ms以下の試行の中央値です。")
                .arg(TooFastMs)
                .arg(LapseMs),
            QCoreApplication::translate(
                "OverviewReport",
                "どの値にも入れなかった試行：%1 ms未満（速すぎ）%2回、%3 ms超（見ていなかった）%4回")
                .arg(TooFastMs)
                .arg(figures.tooFast)
                .arg(LapseMs)
                .arg(figures.lapses)};
}

QString ReportPageNumber(int page, int pages)
{
    return QStringLiteral("%1 / %2").arg(page).arg(pages);
}

// The order matters: the columns and the padding must exist before the table is measured, and the
// heading block must be placed before the rows left on the first page can be counted.
OverviewReportLayout::OverviewReportLayout(const ClassReport &report, PrintCanvas &canvas)
    : m_report(report)
    , m_canvas(canvas)
{
    // With a single grade the title already names it, so the column appears only when the report
    // covers all grades. Columns print from left to right in the order they are added here.
    if (report.gradeText.isEmpty())
        m_columns.push_back({{QCoreApplication::translate("OverviewReport", "学年")},
                             [](const PupilSummary &p) { return p.gradeText; },
                             true});
    // A studentNo of 0 prints as blank.
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "番号")}, [](const PupilSummary &p) {
                             return p.studentNo ? QString::number(p.studentNo) : QString();
                         }});
    // The only column with both flags set: aligned left, and cut short when its text is too long.
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "氏名")},
                         [](const PupilSummary &p) { return p.name; },
                         true,
                         true});
    // Two heading entries make two lines, the name of the figure above its unit.
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "光 最速"),
                          QCoreApplication::translate("OverviewReport", "（ms）")},
                         [](const PupilSummary &p) { return Number(p.lightBest); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "光 中央値"),
                          QCoreApplication::translate("OverviewReport", "（ms）")},
                         [](const PupilSummary &p) { return Number(p.lightFigure); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "音 最速"),
                          QCoreApplication::translate("OverviewReport", "（ms）")},
                         [](const PupilSummary &p) { return Number(p.soundBest); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "音 中央値"),
                          QCoreApplication::translate("OverviewReport", "（ms）")},
                         [](const PupilSummary &p) { return Number(p.soundFigure); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "測定"),
                          QCoreApplication::translate("OverviewReport", "（回）")},
                         [](const PupilSummary &p) { return QString::number(p.runs); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "フライング"),
                          QCoreApplication::translate("OverviewReport", "（回）")},
                         [](const PupilSummary &p) { return QString::number(p.falseStarts); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "速すぎ"),
                          QCoreApplication::translate("OverviewReport", "（回）")},
                         [](const PupilSummary &p) { return QString::number(p.tooFast); }});
    m_columns.push_back({{QCoreApplication::translate("OverviewReport", "遅すぎ"),
                          QCoreApplication::translate("OverviewReport", "（回）")},
                         [](const PupilSummary &p) { return QString::number(p.lapses); }});

    m_left = mm(10, false);
    m_right = canvas.pageWidth() - m_left;
    m_top = mm(10, true);
    m_cellPad = mm(1.5, false);

    // The first page's heading block, top to bottom.
    int y = m_top;
    // Records a text at the current y and moves y down by its height. The font is set first
    // because the height depends on it; draw later sets the same size again from the stored entry.
    const auto place = [&](int pointSize, const QString &text) {
        canvas.setFont(ReportFontName, pointSize);
        m_headingTexts.push_back({m_left, y, pointSize, text});
        y += canvas.textHeight(text);
    };
    place(ReportTitlePointSize, ReportTitle(report.gradeText));
    y += mm(1, true);
    place(ReportTextPointSize, ReportDates(report.from, report.to, report.printed));
    y += mm(2, true);
    m_ruleY = y;
    y += mm(3, true);
    for (const QString &line : ReportFigureLines(report.figures))
        place(ReportTextPointSize, line);
    y += mm(2, true);
    place(ReportSentencePointSize, PairedSentence(report.figures));
    y += mm(3, true);
    // Half of what remains after a 6 mm gap. The second chart is set from the right margin, so a
    // pixel lost in the halving widens the gap instead of shifting the edge.
    const int chartWidth = (m_right - m_left - mm(6, false)) / 2;
    const int chartHeight = mm(70, true);
    m_spreadArea = QRect(m_left, y, chartWidth, chartHeight);
    m_pairsArea = QRect(m_right - chartWidth, y, chartWidth, chartHeight);
    m_firstTableTop = y + chartHeight + mm(5, true);

    // place left the sentence's font set. This line height serves both the header line of later
    // pages and the footer.
    canvas.setFont(ReportFontName, ReportTextPointSize);
    const int lineHeight = canvas.textHeight(Measure);
    m_laterTableTop = m_top + lineHeight + mm(3, true);
    m_footerTop = canvas.pageHeight() - mm(10, true) - lineHeight;
    const int tableBottom = m_footerTop - mm(3, true);

    // The table at the largest size that fits the page's width, measured
    // from its texts in the language they are in: its headings as written,
    // else each heading broken at its blanks (headings wider than their
    // numbers, as in English), else smaller. A long name then takes what is
    // left over, as much as it needs; the columns share the rest. A table
    // still too wide takes the room from the names.
    const int room = m_right - m_left;
    // The call also fills in the widths of all columns, not just the total it returns.
    if (naturalTableWidth(ReportTablePointSize) > room) {
        // Must be set before the fitting below, since headingLines reads it during each
        // measurement. FittingFontSize tries the full size first, so broken headings alone may be
        // enough.
        m_headingsBroken = true;
        m_tableSize = FittingFontSize(ReportTablePointSize, ReportMinTablePointSize, room,
                                      [this](int size) { return naturalTableWidth(size); });
    }
    // Measured again because each size tried by FittingFontSize overwrote the column widths, and
    // the last one tried need not be the one chosen. The result is negative when the table is too
    // wide even at the smallest size.
    int spare = room - naturalTableWidth(m_tableSize);
    for (Column &column : m_columns) {
        if (!column.elide)
            continue;
        // With a width of 100, a whole width of 140 and 60 to spare, the column grows to 140 and
        // leaves 20. With -30 to spare it shrinks to 70, but never below its heading.
        const int grown = std::max(column.headingWidth, std::min(column.wholeWidth, column.width + spare));
        spare -= grown - column.width;
        column.width = grown;
    }
    // Whole pixels are shared out, so 25 over 10 columns adds 2 to each and the table ends 5 short
    // of the right margin.
    if (spare > 0)
        for (Column &column : m_columns)
            column.width += spare / int(m_columns.size());
    canvas.setFont(ReportFontName, m_tableSize);
    const int textHeight = canvas.textHeight(Measure);
    // drawTable centres the text in the row, which puts about 1 mm of this above and below it.
    m_rowHeight = textHeight + mm(2, true);
    // The heading row is as high as the column with the most lines needs.
    qsizetype headingLineCount = 1;
    for (const Column &column : m_columns)
        headingLineCount = std::max(headingLineCount, headingLines(column).size());
    m_headingHeight = int(headingLineCount) * textHeight + mm(2, true);
    // May be 0 when the heading block and the charts fill the page; draw then leaves the table to
    // the next page.
    m_firstPageRows = std::max(0, (tableBottom - m_firstTableTop - m_headingHeight) / m_rowHeight);
    // At least one row, or pageCount would divide by zero. The row is then drawn even where it
    // does not really fit.
    m_laterPageRows = std::max(1, (tableBottom - m_laterTableTop - m_headingHeight) / m_rowHeight);
}

// Horizontal and vertical resolution may differ, so the direction has to be given. At 300 dpi, 10
// mm becomes 118 pixels.
int OverviewReportLayout::mm(double millimetres, bool vertical) const
{
    const int dpi = vertical ? m_canvas.dpiY() : m_canvas.dpiX();
    return int(std::lround(millimetres * dpi / 25.4));
}

// Once headings are broken, "光 最速" with its unit line gives three lines: "光", "最速" and "（ms）".
// Measuring and drawing both go through here, so they agree on the line count.
QStringList OverviewReportLayout::headingLines(const Column &column) const
{
    if (!m_headingsBroken)
        return column.heading;
    QStringList lines;
    for (const QString &line : column.heading)
        lines << line.split(u' ', Qt::SkipEmptyParts);
    return lines;
}

// Returns the table's width at a size, and as a side effect leaves that size set on the canvas and
// stores the three widths of each column. The last call therefore decides which widths are in
// force.
int OverviewReportLayout::naturalTableWidth(int pointSize)
{
    m_canvas.setFont(ReportFontName, pointSize);
    const int fittedName = mm(ReportNameFittedMm, false);
    int total = 0;
    for (Column &column : m_columns) {
        int heading = 0, cells = 0;
        for (const QString &line : headingLines(column))
            heading = std::max(heading, m_canvas.textWidth(line));
        for (const PupilSummary &pupil : m_report.pupils)
            cells = std::max(cells, m_canvas.textWidth(column.cell(pupil)));
        column.headingWidth = heading + 2 * m_cellPad;
        column.wholeWidth = std::max(heading, cells) + 2 * m_cellPad;
        // A column that can be cut counts its cells only up to fittedName, so that one long name
        // does not shrink the whole table. With a heading of 40, cells of 300 and a limit of 200,
        // the width is 200 plus padding, while wholeWidth keeps the 300 for the growth afterwards.
        column.width = column.elide ? std::max(heading, std::min(cells, fittedName)) + 2 * m_cellPad
                                    : column.wholeWidth;
        total += column.width;
    }
    return total;
}

int OverviewReportLayout::pageCount() const
{
    const int rest = std::max(0, int(m_report.pupils.size()) - m_firstPageRows);
    // Rounds up: 45 pupils with 10 rows on the first page and 20 on later ones leave 35, which
    // take two more pages, three in all. Without pupils there is still one page.
    return 1 + (rest + m_laterPageRows - 1) / m_laterPageRows;
}

QRect OverviewReportLayout::chartArea(ReportChart chart) const
{
    return chart == ReportChart::Spread ? m_spreadArea : m_pairsArea;
}

// Prints the pages in order, with next as the index of the first pupil not yet printed. drawChart
// is called once per chart, on the first page only.
void OverviewReportLayout::draw(const std::function<void(ReportChart, const QRect &)> &drawChart)
{
    const int pages = pageCount();
    const size_t pupils = m_report.pupils.size();
    size_t next = 0;
    for (int page = 1; page <= pages; ++page) {
        // The first page is expected to be open already.
        if (page > 1)
            m_canvas.newPage();
        if (page == 1) {
            for (const HeadingText &text : m_headingTexts) {
                m_canvas.setFont(ReportFontName, text.pointSize);
                m_canvas.drawText(text.x, text.y, text.text);
            }
            m_canvas.setPenWidth(thinPen());
            m_canvas.moveTo(m_left, m_ruleY);
            m_canvas.lineTo(m_right, m_ruleY);
            drawChart(ReportChart::Spread, m_spreadArea);
            drawChart(ReportChart::Pairs, m_pairsArea);
            // A first page with no room for a row starts the table on the next.
            if (m_firstPageRows > 0) {
                const size_t rows = std::min(size_t(m_firstPageRows), pupils);
                drawTable(m_firstTableTop, next, rows);
                next += rows;
            }
        } else {
            // Later pages say what they are a part of.
            m_canvas.setFont(ReportFontName, ReportTextPointSize);
            m_canvas.drawText(m_left, m_top,
                              QCoreApplication::translate("OverviewReport", "%1　　%2")
                                  .arg(ReportTitle(m_report.gradeText),
                                       ReportDates(m_report.from, m_report.to, m_report.printed)));
            // The subtraction cannot wrap below zero, because next grows by at most the pupils
            // left. pageCount uses the same row limits, so a later page has at least one row.
            const size_t rows = std::min(size_t(m_laterPageRows), pupils - next);
            drawTable(m_laterTableTop, next, rows);
            next += rows;
        }
        // The table left its own size set, and the number's width below must be measured in the
        // footer's font.
        m_canvas.setFont(ReportFontName, ReportTextPointSize);
        const QString number = ReportPageNumber(page, pages);
        m_canvas.drawText((m_canvas.pageWidth() - m_canvas.textWidth(number)) / 2, m_footerTop, number);
    }
}

int OverviewReportLayout::thickPen() const
{
    // The lower bound matters at low resolution: the thin pen's 0.1 mm rounds to 0 pixels at 96
    // dpi.
    return std::max(1, mm(0.4, false));
}

int OverviewReportLayout::thinPen() const
{
    return std::max(1, mm(0.1, false));
}

// Draws the headings and count rows starting at pupil first, then the lines around them. With a
// count of 0 just the heading row is framed.
void OverviewReportLayout::drawTable(int top, size_t first, size_t count)
{
    m_canvas.setFont(ReportFontName, m_tableSize);
    const int textHeight = m_canvas.textHeight(Measure);
    // One entry more than there are columns: xs[c] is the left edge of column c and xs[c + 1] its
    // right edge.
    std::vector<int> xs{m_left};
    for (const Column &column : m_columns)
        xs.push_back(xs.back() + column.width);
    const int right = xs.back();
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const QStringList lines = headingLines(m_columns[c]);
        // Headings with fewer lines than the tallest are centred vertically in the row.
        const int y = top + (m_headingHeight - int(lines.size()) * textHeight) / 2;
        for (int k = 0; k < lines.size(); ++k)
            m_canvas.drawText(xs[c] + (m_columns[c].width - m_canvas.textWidth(lines[k])) / 2,
                              y + k * textHeight, lines[k]);
    }
    const int bodyTop = top + m_headingHeight;
    for (size_t r = 0; r < count; ++r) {
        const PupilSummary &pupil = m_report.pupils[first + r];
        const int y = bodyTop + int(r) * m_rowHeight + (m_rowHeight - textHeight) / 2;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Column &column = m_columns[c];
            // The room for the text leaves out the padding on both sides, just as the column's
            // width was measured with it.
            const QString text = column.elide
                ? ElidedText(column.cell(pupil), column.width - 2 * m_cellPad,
                             [this](const QString &t) { return m_canvas.textWidth(t); })
                : column.cell(pupil);
            if (text.isEmpty())
                continue;
            // Columns not aligned left end at the same distance from their right edge, so the
            // digits of numbers line up.
            const int x
                = column.alignLeft ? xs[c] + m_cellPad : xs[c + 1] - m_cellPad - m_canvas.textWidth(text);
            m_canvas.drawText(x, y, text);
        }
    }
    const int bottom = bodyTop + int(count) * m_rowHeight;
    // The frame and the line under the headings are thick; the pen is changed before the inner
    // lines.
    m_canvas.setPenWidth(thickPen());
    m_canvas.moveTo(m_left, top);
    m_canvas.lineTo(right, top);
    m_canvas.lineTo(right, bottom);
    m_canvas.lineTo(m_left, bottom);
    m_canvas.lineTo(m_left, top);
    m_canvas.moveTo(m_left, bodyTop);
    m_canvas.lineTo(right, bodyTop);
    m_canvas.setPenWidth(thinPen());
    // Starts at 1, as the left edge belongs to the thick frame; the row lines below do the same
    // for the line under the headings.
    for (size_t c = 1; c < m_columns.size(); ++c) {
        m_canvas.moveTo(xs[c], top);
        m_canvas.lineTo(xs[c], bottom);
    }
    for (size_t r = 1; r < count; ++r) {
        m_canvas.moveTo(m_left, bodyTop + int(r) * m_rowHeight);
        m_canvas.lineTo(right, bodyTop + int(r) * m_rowHeight);
    }
}
