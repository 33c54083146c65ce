#pragma once
// Printing the results table: the printer object over QPrinter, the print
// command with its confirmation, and the printer setup dialog.

#include "results/PrintLayout.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class QWidget;
class TfTable;

// Draws the layout on a QPainter over a QPrinter, in device pixels.
class PainterCanvas final : public PrintCanvas
{
public:
    PainterCanvas(QPainter &painter, QPrinter &printer);
    void setFont(const QString &name, int pointSize) override;
    void setPenWidth(int width) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void textOut(int x, int y, const QString &text) override;
    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;
    int dpiX() override;
    int dpiY() override;
    int pageWidth() override;
    void newPage() override;

private:
    QPainter &m_painter;
    QPrinter &m_printer;
    QPoint m_pen;
};

// The program's printer object: the chosen printer, or a PDF file.
class QtPrinterDevice final : public PrinterDevice
{
public:
    QtPrinterDevice();
    QPrinter &printer() { return m_printer; }
    void setPortrait() override;
    PrintCanvas &beginDoc(const QString &title) override;
    void endDoc() override;

private:
    QPrinter m_printer;
    QPainter m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};

inline const QString NoPrinterMessage = QStringLiteral("TNkPrinter.CheckNoPrinter: No Printer");
inline const QString InvalidPrinterMessage = QStringLiteral("選択したプリンタは有効ではありません");

QtPrinterDevice &ThePrinter();
PrintGrid GridForPrint(const TfTable &table);
// The heading and the grid of the results table on the given printer.
void PrintResults(const TfTable &table, int colsPerPage, PrinterDevice &printer);

// "反応結果の印刷": checks for results, asks, prints.
void PrintCommand(QWidget *parent);
// "プリンタ設定": the print setup dialog; its choice serves later printouts.
void RunPrinterSetup(QWidget *parent);
