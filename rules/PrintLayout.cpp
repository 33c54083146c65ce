#include "PrintLayout.h"

#include "rules/ResultsModel.h"
#include "rules/Subject.h"
#include "rules/TableRules.h"
#include "rules/TimeTexts.h"

#include <QSysInfo>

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
    m.T = Nearest(30 * mmY);
    m.H = Nearest(7 * mmY);
    m.L = Nearest(10 * mmX);
    m.hx = Nearest(m.L + 15 * mmX);
    m.hy = Nearest(m.T - 10 * mmY);
    m.S = grid.screenWidth > 0 ? double(pageWidth - 2 * m.L) / grid.screenWidth : 0.0;
    m.F = TowardZero(grid.col0Width * m.S);
    m.C = TowardZero(grid.col1Width * m.S);
    m.P = TowardZero(3 * mmX);
    return m;
}

int PageCount(int dataColumns, int colsPerPage)
{
    if (colsPerPage <= 0)
        return 0;
    return dataColumns / colsPerPage + (dataColumns % colsPerPage != 0 ? 1 : 0);
}

void PrintTable(const PrintGrid &grid, int colsPerPage, const QString &header, const QString &computerName,
                PrinterDevice &printer)
{
    const int N = grid.columns - 1;
    const int R = grid.rows;
    const int pages = PageCount(N, colsPerPage);
    printer.setPortrait();
    PrintCanvas &canvas = printer.beginDoc(PrintJobTitle(computerName));
    const PrintMetrics m = ComputePrintMetrics(canvas.dpiX(), canvas.dpiY(), canvas.pageWidth(), grid);

    canvas.setFont(PrintFontName, 16);
    canvas.textOut(m.hx, m.hy, header);
    canvas.setFont(PrintFontName, 12);
    const int D = (m.H - canvas.textHeight(QStringLiteral("W"))) / 2;

    for (int p = 1; p <= pages; ++p) {
        const int n = (p == pages && N % colsPerPage != 0) ? N % colsPerPage : colsPerPage;
        const int W = m.F + n * m.C;
        const int B = m.T + R * m.H;
        for (int r = 0; r < R; ++r) {
            const QString t = grid.cell(0, r);
            if (!t.isEmpty())
                canvas.textOut(m.L + (m.F - canvas.textWidth(t)) / 2, m.T + r * m.H + D, t);
        }
        for (int k = 1; k <= n; ++k) {
            const int c = (p - 1) * colsPerPage + k;
            const int columnLeft = m.L + m.F + (k - 1) * m.C;
            for (int r = 0; r < R; ++r) {
                const QString t = grid.cell(c, r);
                if (t.isEmpty())
                    continue;
                const int x = r == 0 ? columnLeft + (m.C - canvas.textWidth(t)) / 2
                                     : columnLeft + m.C - canvas.textWidth(t) - m.P;
                canvas.textOut(x, m.T + r * m.H + D, t);
            }
        }
        canvas.setPenWidth(5);
        canvas.moveTo(m.L, m.T);
        canvas.lineTo(m.L + W, m.T);
        canvas.lineTo(m.L + W, B);
        canvas.lineTo(m.L, B);
        canvas.lineTo(m.L, m.T);
        canvas.moveTo(m.L, m.T + m.H);
        canvas.lineTo(m.L + W, m.T + m.H);
        canvas.moveTo(m.L + m.F, m.T);
        canvas.lineTo(m.L + m.F, B);
        canvas.setPenWidth(1);
        for (int k = 1; k <= n - 1; ++k) {
            canvas.moveTo(m.L + m.F + k * m.C, m.T);
            canvas.lineTo(m.L + m.F + k * m.C, B);
        }
        for (int r = 1; r <= R - 1; ++r) {
            canvas.moveTo(m.L, m.T + r * m.H);
            canvas.lineTo(m.L + W, m.T + r * m.H);
        }
        if (p != pages)
            canvas.newPage();
    }
    printer.endDoc();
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
