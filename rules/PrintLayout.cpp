#include "PrintLayout.h"

#include "rules/FontFitting.h"
#include "rules/NumberTexts.h"
#include "rules/ResultsModel.h"
#include "rules/ResultsTable.h"
#include "rules/Subject.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>
#include <cmath>

namespace {
int Nearest(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
int TowardZero(double v)
{
    return static_cast<int>(std::trunc(v));
}
} // namespace

QString PrintHeaderText(int studentNo, const QString &gradeText, const QString &studentName)
{
    if (studentNo == 0)
        return QCoreApplication::translate("PrintLayout", "氏名：%1").arg(studentName);
    const int classNo = studentNo / 100, seat = studentNo % 100;
    return QCoreApplication::translate("PrintLayout", "%1 %2 %3　　氏名：%4")
        .arg(gradeText,
             WithCount(QCoreApplication::translate("PrintLayout", "%1組", nullptr, classNo), classNo),
             WithCount(QCoreApplication::translate("PrintLayout", "%1番", nullptr, seat), seat), studentName);
}

QString PrintJobTitle(const QString &computerName)
{
    return QCoreApplication::translate("PrintLayout", "ミルトア-%1-").arg(computerName);
}

PrintMetrics ComputePrintMetrics(int dpiX, int dpiY, int pageWidth, const PrintGrid &grid)
{
    const double mmX = dpiX / 25.4;
    const double mmY = dpiY / 25.4;
    PrintMetrics m;
    m.tableTop = Nearest(30 * mmY);
    m.rowHeight = Nearest(7 * mmY);
    m.tableLeft = Nearest(10 * mmX);
    m.headingX = Nearest(m.tableLeft + 15 * mmX);
    m.headingY = Nearest(m.tableTop - 10 * mmY);
    m.screenToPage = grid.screenWidth > 0 ? double(pageWidth - 2 * m.tableLeft) / grid.screenWidth : 0.0;
    m.firstColumnWidth = TowardZero(grid.col0Width * m.screenToPage);
    m.columnWidth = TowardZero(grid.col1Width * m.screenToPage);
    m.cellPadding = TowardZero(3 * mmX);
    return m;
}

int PageCount(int dataColumns, int colsPerPage)
{
    if (colsPerPage <= 0)
        return 0;
    return dataColumns / colsPerPage + (dataColumns % colsPerPage != 0 ? 1 : 0);
}

namespace {
constexpr int ThickPen = 5;

// Sets a smaller font for a data cell's text that is wider than its room at
// the table's size (times of a second or more) and returns its width there.
// A text that does not fit even at the smallest size keeps the table's size
// and runs over its column's lines, unclipped.
int ShrinkToFit(PrintCanvas &canvas, const QString &text, int room)
{
    const auto widthAt = [&](int size) {
        canvas.setFont(PrintFontName, size);
        return canvas.textWidth(text);
    };
    const int width = widthAt(FittingFontSize(PrintTablePointSize, PrintMinCellPointSize, room, widthAt));
    return width <= room ? width : widthAt(PrintTablePointSize);
}
} // namespace

int RunsPerPage(int pageHeight, const PrintMetrics &metrics)
{
    if (metrics.rowHeight <= 0)
        return 1;
    return std::max(1, (pageHeight - metrics.tableTop - ThickPen) / metrics.rowHeight - 1);
}

namespace {

// The part of the table one page holds: the heading row and some of the
// runs, the trial labels' column and some of the run columns.
struct TablePage {
    int firstRun = 1;    // the grid row of its first run
    int rows = 0;        // the heading row and its runs
    int firstColumn = 1; // the grid column of its first run column
    int columns = 0;     // its run columns

    // The grid row of the i-th row on the page: the heading row, then its runs.
    int gridRow(int i) const { return i == 0 ? 0 : firstRun + i - 1; }
};

// The trial labels centred in the first column, the titles centred in the
// heading row, and each time right-aligned in its cell, set smaller when it
// is too wide. textTop: a text's distance below its row's top line.
void DrawCellTexts(PrintCanvas &canvas, const PrintGrid &grid, const PrintMetrics &m, const TablePage &page,
                   int textTop)
{
    // A right-aligned time keeps the cell's padding to its column's right
    // line and as much to its left line.
    const int room = m.columnWidth - 2 * m.cellPadding;
    for (int i = 0; i < page.rows; ++i) {
        const QString t = grid.cell(0, page.gridRow(i));
        if (!t.isEmpty())
            canvas.drawText(m.tableLeft + (m.firstColumnWidth - canvas.textWidth(t)) / 2,
                            m.tableTop + i * m.rowHeight + textTop, t);
    }
    for (int k = 0; k < page.columns; ++k) {
        const int columnLeft = m.tableLeft + m.firstColumnWidth + k * m.columnWidth;
        for (int i = 0; i < page.rows; ++i) {
            const QString t = grid.cell(page.firstColumn + k, page.gridRow(i));
            if (t.isEmpty())
                continue;
            const int y = m.tableTop + i * m.rowHeight + textTop;
            if (i == 0) {
                canvas.drawText(columnLeft + (m.columnWidth - canvas.textWidth(t)) / 2, y, t);
                continue;
            }
            const int natural = canvas.textWidth(t);
            const int width = natural <= room ? natural : ShrinkToFit(canvas, t, room);
            canvas.drawText(columnLeft + m.columnWidth - width - m.cellPadding, y, t);
            if (natural > room)
                canvas.setFont(PrintFontName, PrintTablePointSize);
        }
    }
}

// The frame and the line under the heading row and right of the labels in
// the thick pen, the other lines between the cells in the thin one.
void DrawTableLines(PrintCanvas &canvas, const PrintMetrics &m, const TablePage &page)
{
    const int left = m.tableLeft;
    const int top = m.tableTop;
    const int right = left + m.firstColumnWidth + page.columns * m.columnWidth;
    const int bottom = top + page.rows * m.rowHeight;
    canvas.setPenWidth(ThickPen);
    canvas.moveTo(left, top);
    canvas.lineTo(right, top);
    canvas.lineTo(right, bottom);
    canvas.lineTo(left, bottom);
    canvas.lineTo(left, top);
    canvas.moveTo(left, top + m.rowHeight);
    canvas.lineTo(right, top + m.rowHeight);
    canvas.moveTo(left + m.firstColumnWidth, top);
    canvas.lineTo(left + m.firstColumnWidth, bottom);
    canvas.setPenWidth(1);
    for (int k = 1; k <= page.columns - 1; ++k) {
        canvas.moveTo(left + m.firstColumnWidth + k * m.columnWidth, top);
        canvas.lineTo(left + m.firstColumnWidth + k * m.columnWidth, bottom);
    }
    for (int i = 1; i <= page.rows - 1; ++i) {
        canvas.moveTo(left, top + i * m.rowHeight);
        canvas.lineTo(right, top + i * m.rowHeight);
    }
}

} // namespace

void PrintTable(const PrintGrid &grid, int colsPerPage, const QString &header, const QString &computerName,
                PrinterDevice &printer)
{
    const int runColumns = grid.columns - 1;
    const int columnPages = PageCount(runColumns, colsPerPage);
    printer.setPortrait();
    PrintCanvas &canvas = printer.beginDocument(PrintJobTitle(computerName));
    const PrintMetrics m = ComputePrintMetrics(canvas.dpiX(), canvas.dpiY(), canvas.pageWidth(), grid);
    // Runs that do not fit one page go on to further pages, each with the
    // heading and the heading row again; no run is left out.
    const int runsPerPage = RunsPerPage(canvas.pageHeight(), m);
    const int runs = std::max(grid.rows - 1, 0);
    const int rowPages = std::max(1, PageCount(runs, runsPerPage));
    int textTop = 0;

    for (int rp = 0; rp < rowPages; ++rp) {
        const int pageRuns = std::min(runsPerPage, runs - rp * runsPerPage);
        for (int p = 1; p <= columnPages; ++p) {
            if (p == 1) {
                canvas.setFont(PrintFontName, PrintHeaderPointSize);
                canvas.drawText(m.headingX, m.headingY, header);
                canvas.setFont(PrintFontName, PrintTablePointSize);
                if (rp == 0)
                    textTop = (m.rowHeight - canvas.textHeight(QStringLiteral("W"))) / 2;
            }
            TablePage page;
            page.firstRun = 1 + rp * runsPerPage;
            page.rows = std::min(grid.rows, 1) + std::max(pageRuns, 0);
            page.firstColumn = (p - 1) * colsPerPage + 1;
            page.columns = (p == columnPages && runColumns % colsPerPage != 0) ? runColumns % colsPerPage
                                                                               : colsPerPage;
            DrawCellTexts(canvas, grid, m, page, textTop);
            DrawTableLines(canvas, m, page);
            if (rp != rowPages - 1 || p != columnPages)
                canvas.newPage();
        }
    }
    printer.finishDocument();
}

PrintGrid GridForPrint(const ResultsModel &results)
{
    PrintGrid grid;
    grid.columns = results.columnCount();
    grid.rows = results.rowCount();
    grid.cell = [&results](int col, int row) { return results.cell(col, row); };
    grid.col0Width = ResultsModel::DefaultColWidth;
    grid.col1Width = ResultsModel::DefaultColWidth;
    grid.screenWidth = TableClientWidth();
    return grid;
}

void PrintResults(const ResultsModel &results, const Subject &subject, int colsPerPage,
                  PrinterDevice &printer)
{
    PrintTable(GridForPrint(results), colsPerPage,
               PrintHeaderText(subject.studentNo, subject.gradeText, subject.studentName),
               QSysInfo::machineHostName(), printer);
}
