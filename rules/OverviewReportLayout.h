#pragma once
// The printed class overview as plain layout code: the heading, the class
// figures and the light-versus-sound sentence, the places of the two charts,
// and the pupils' table over as many pages as it needs (its heading row on
// every page, page numbers below). It draws on the printout's canvas, so a
// recording canvas can check every text and line; the charts are drawn by
// the caller into the rectangles it is given.

#include "rules/ClassOverview.h"
#include "rules/PrintLayout.h"

#include <QDate>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct ClassReport {
    QString gradeText; // empty: every grade (the table then has a grade column)
    QDate from, to;    // the period the figures are of
    QDate printed;
    std::vector<PupilSummary> pupils; // in the order they are printed
    ClassFigures figures;
};

enum class ReportChart { Spread, Pairs };

inline const QString ReportFontName = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int ReportTitlePointSize = 16;
constexpr int ReportTextPointSize = 10;
constexpr int ReportSentencePointSize = 13;
constexpr int ReportTablePointSize = 10;
// A table too wide for the page at its size is set smaller, down to this.
constexpr int ReportMinTablePointSize = 6;
// The table is set smaller for names up to this wide; a longer name takes
// the room the page has left and is cut short ("…") beyond it, rather than
// making the whole table smaller for one pupil.
constexpr double ReportNameFittedMm = 30;

// "クラスの結果　学年：２年" ("すべて" for every grade).
QString ReportTitle(const QString &gradeText);
// "期間：2026/12/01〜2026/12/14　　印刷日：2026/12/15".
QString ReportDates(const QDate &from, const QDate &to, const QDate &printed);
// One kind's class figures in words ("光：平均 … ms・中央値 … ms（N人）"), as
// the report and the overview window say them.
QString KindFigures(const QString &kind, const std::optional<double> &mean,
                    const std::optional<double> &median, size_t pupils);
// The class figures of each kind, what a pupil's figure is, and the trials
// left out of every figure.
QStringList ReportFigureLines(const ClassFigures &figures);
// "1 / 3".
QString ReportPageNumber(int page, int pages);

class OverviewReportLayout
{
public:
    // Measures the report's texts with the canvas's fonts at its resolution
    // and fits them to its page.
    OverviewReportLayout(const ClassReport &report, PrintCanvas &canvas);

    int pageCount() const;
    int pupilsOnFirstPage() const { return m_firstPageRows; }
    int pupilsPerLaterPage() const { return m_laterPageRows; }
    int tablePointSize() const { return m_tableSize; }
    QRect chartArea(ReportChart chart) const;

    // Draws every page, a new page on the canvas between two; each chart is
    // drawn by drawChart into its area (device pixels) on the first page.
    void draw(const std::function<void(ReportChart chart, const QRect &area)> &drawChart);

private:
    struct Column {
        QStringList heading; // one or two lines
        std::function<QString(const PupilSummary &)> cell;
        bool alignLeft = false;
        bool elide = false;   // the names: cut short where they do not fit
        int width = 0;        // pads included; for the names, as fitted
        int headingWidth = 0; // the widest heading line, pads included
        int wholeWidth = 0;   // as wide as its widest text, pads included
    };
    struct HeadingText {
        int x = 0, y = 0, pointSize = 0;
        QString text;
    };
    int mm(double millimetres, bool vertical) const;
    int thickPen() const;
    int thinPen() const;
    QStringList headingLines(const Column &column) const;
    int naturalTableWidth(int pointSize);
    void drawTable(int top, size_t first, size_t count);

    const ClassReport &m_report;
    PrintCanvas &m_canvas;
    std::vector<Column> m_columns;
    int m_left = 0, m_right = 0, m_top = 0;
    int m_tableSize = ReportTablePointSize;
    bool m_headingsBroken = false; // each heading line broken at its blanks
    int m_cellPad = 0, m_rowHeight = 0, m_headingHeight = 0;
    std::vector<HeadingText> m_headingTexts;
    int m_ruleY = 0;
    int m_firstTableTop = 0, m_laterTableTop = 0, m_footerTop = 0;
    int m_firstPageRows = 0, m_laterPageRows = 1;
    QRect m_spreadArea, m_pairsArea;
};
