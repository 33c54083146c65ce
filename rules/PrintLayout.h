#pragma once
// The printout of the results table as plain layout code: every text
// position and line, drawn on a small canvas interface so that a recording
// canvas can check the coordinates.

#include <QString>

#include <functional>

class PrintCanvas
{
public:
    virtual ~PrintCanvas() = default;
    virtual void setFont(const QString &name, int pointSize) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void drawText(int x, int y, const QString &text) = 0; // top-left corner
    virtual int textWidth(const QString &text) = 0;
    virtual int textHeight(const QString &text) = 0;
    virtual int dpiX() = 0;
    virtual int dpiY() = 0;
    virtual int pageWidth() = 0;  // printable width in device pixels
    virtual int pageHeight() = 0; // printable height in device pixels
    virtual void newPage() = 0;
};

// The printer object: orientation, one job with pages.
class PrinterDevice
{
public:
    virtual ~PrinterDevice() = default;
    virtual void setPortrait() = 0;                               // throws AppError
    virtual PrintCanvas &beginDocument(const QString &title) = 0; // throws AppError
    virtual void finishDocument() = 0;
};

struct PrintGrid {
    int columns = 0;
    int rows = 0;
    std::function<QString(int col, int row)> cell;
    int col0Width = 0;
    int col1Width = 0;
    int screenWidth = 0; // the grid's width on screen in pixels
};

// The results table's places on the page, in device pixels.
struct PrintMetrics {
    int tableTop = 0;  // the table's top line, below the heading
    int tableLeft = 0; // the table's left line: the page's left margin
    int rowHeight = 0; // of every row, the heading row too
    int headingX = 0;  // the heading's top-left corner
    int headingY = 0;
    int cellPadding = 0;      // between a right-aligned time and its column's lines
    int firstColumnWidth = 0; // the trial labels' column
    int columnWidth = 0;      // each run's column
    double screenToPage = 0;  // device pixels per pixel of the grid on screen
};

inline const QString PrintFontName = QStringLiteral("ＭＳ明朝");
constexpr int PrintHeaderPointSize = 16;
constexpr int PrintTablePointSize = 12;
// A time too wide for its cell at the table's size shrinks down to this size.
constexpr int PrintMinCellPointSize = 6;

QString PrintHeaderText(int studentNo, const QString &gradeText, const QString &studentName);
QString PrintJobTitle(const QString &computerName);
PrintMetrics ComputePrintMetrics(int dpiX, int dpiY, int pageWidth, const PrintGrid &grid);
int PageCount(int dataColumns, int colsPerPage);
// Runs (rows below the heading row) that fit one page below the table's top,
// the frame's thick bottom line included; at least one.
int RunsPerPage(int pageHeight, const PrintMetrics &metrics);

void PrintTable(const PrintGrid &grid, int colsPerPage, const QString &header, const QString &computerName,
                PrinterDevice &printer);

class ResultsModel;
struct Subject;
// The results grid as the printout reads it.
PrintGrid GridForPrint(const ResultsModel &results);
// The heading and the grid of the results on the given printer; throws
// AppError when the printer cannot print.
void PrintResults(const ResultsModel &results, const Subject &subject, int colsPerPage,
                  PrinterDevice &printer);
