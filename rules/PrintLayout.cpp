#include "PrintLayout.h"

#include "rules/FontFitting.h"
#include "rules/NumberTexts.h"
#include "rules/ResultsModel.h"
#include "rules/ResultsTable.h"
#include "rules/Subject.h"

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
        return QStringLiteral("氏名：") + studentName;
    return gradeText + u' ' + IntToZenkaku(studentNo / 100) + QStringLiteral("組 ")
        + IntToZenkaku(studentNo % 100) + QStringLiteral("番　　氏名：") + studentName;
}

QString PrintJobTitle(const QString &computerName)
{
    return QStringLiteral("ミルトア-") + computerName + u'-';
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

void PrintTable(const PrintGrid &grid, int colsPerPage, const QString &header, const QString &computerName,
                PrinterDevice &printer)
{
    const int N = grid.columns - 1;
    const int R = grid.rows;
    const int columnPages = PageCount(N, colsPerPage);
    printer.setPortrait();
    PrintCanvas &canvas = printer.beginDocument(PrintJobTitle(computerName));
    const PrintMetrics m = ComputePrintMetrics(canvas.dpiX(), canvas.dpiY(), canvas.pageWidth(), grid);
    // Runs that do not fit one page go on to further pages, each with the
    // heading and the heading row again; no run is left out.
    const int runsPerPage = RunsPerPage(canvas.pageHeight(), m);
    const int runs = std::max(R - 1, 0);
    const int rowPages = std::max(1, PageCount(runs, runsPerPage));
    // A right-aligned time keeps the cell's padding to its column's right
    // line and as much to its left line.
    const int room = m.columnWidth - 2 * m.cellPadding;
    int D = 0;

    for (int rp = 0; rp < rowPages; ++rp) {
        const int firstRun = 1 + rp * runsPerPage;
        const int pageRuns = std::min(runsPerPage, runs - rp * runsPerPage);
        const int pageRows = std::min(R, 1) + std::max(pageRuns, 0);
        // Grid row of the i-th row on this page: the heading row, then its runs.
        const auto gridRow = [firstRun](int i) { return i == 0 ? 0 : firstRun + i - 1; };
        for (int p = 1; p <= columnPages; ++p) {
            if (p == 1) {
                canvas.setFont(PrintFontName, PrintHeaderPointSize);
                canvas.drawText(m.headingX, m.headingY, header);
                canvas.setFont(PrintFontName, PrintTablePointSize);
                if (rp == 0)
                    D = (m.rowHeight - canvas.textHeight(QStringLiteral("W"))) / 2;
            }
            const int n = (p == columnPages && N % colsPerPage != 0) ? N % colsPerPage : colsPerPage;
            const int W = m.firstColumnWidth + n * m.columnWidth;
            const int B = m.tableTop + pageRows * m.rowHeight;
            for (int i = 0; i < pageRows; ++i) {
                const QString t = grid.cell(0, gridRow(i));
                if (!t.isEmpty())
                    canvas.drawText(m.tableLeft + (m.firstColumnWidth - canvas.textWidth(t)) / 2, m.tableTop + i * m.rowHeight + D, t);
            }
            for (int k = 1; k <= n; ++k) {
                const int c = (p - 1) * colsPerPage + k;
                const int columnLeft = m.tableLeft + m.firstColumnWidth + (k - 1) * m.columnWidth;
                for (int i = 0; i < pageRows; ++i) {
                    const QString t = grid.cell(c, gridRow(i));
                    if (t.isEmpty())
                        continue;
                    const int y = m.tableTop + i * m.rowHeight + D;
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
            canvas.setPenWidth(ThickPen);
            canvas.moveTo(m.tableLeft, m.tableTop);
            canvas.lineTo(m.tableLeft + W, m.tableTop);
            canvas.lineTo(m.tableLeft + W, B);
            canvas.lineTo(m.tableLeft, B);
            canvas.lineTo(m.tableLeft, m.tableTop);
            canvas.moveTo(m.tableLeft, m.tableTop + m.rowHeight);
            canvas.lineTo(m.tableLeft + W, m.tableTop + m.rowHeight);
            canvas.moveTo(m.tableLeft + m.firstColumnWidth, m.tableTop);
            canvas.lineTo(m.tableLeft + m.firstColumnWidth, B);
            canvas.setPenWidth(1);
            for (int k = 1; k <= n - 1; ++k) {
                canvas.moveTo(m.tableLeft + m.firstColumnWidth + k * m.columnWidth, m.tableTop);
                canvas.lineTo(m.tableLeft + m.firstColumnWidth + k * m.columnWidth, B);
            }
            for (int i = 1; i <= pageRows - 1; ++i) {
                canvas.moveTo(m.tableLeft, m.tableTop + i * m.rowHeight);
                canvas.lineTo(m.tableLeft + W, m.tableTop + i * m.rowHeight);
            }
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
