/*
 * Prints the results table. PrintCommand checks for results and asks, GridForPrint describes the
 * table, and PrintTable lays it out on a PrinterDevice, whose PainterCanvas does the drawing.
 * ThePrinter() is the one device shared by printing and setup. An AppError from the device is not
 * caught here, so callers of PrintCommand have to handle it.
 */
#include "print.h"

#include "app/runstate.h"
#include "common/func.h"
#include "common/messages.h"
#include "results/table.h"

#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSysInfo>

PainterCanvas::PainterCanvas(QPainter &painter, QPrinter &printer)
    : m_painter(painter)
    , m_printer(printer)
{
}

// The size is in points, so print keeps its physical size at any resolution. Later text
// measurements use this font.
void PainterCanvas::setFont(const QString &name, int pointSize)
{
    QFont font(name);
    font.setPointSize(pointSize);
    m_painter.setFont(font);
}

// Square caps extend a line by half its width at each end, so lines meeting at a corner leave no
// notch.
void PainterCanvas::setPenWidth(int width)
{
    QPen pen(Qt::black);
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

// QPainter keeps no current point, so the canvas remembers it for lineTo.
void PainterCanvas::moveTo(int x, int y)
{
    m_pen = {x, y};
}

// The end becomes the next start, so successive calls draw a connected path.
void PainterCanvas::lineTo(int x, int y)
{
    m_painter.drawLine(m_pen, QPoint(x, y));
    m_pen = {x, y};
}

// Callers give the text's top, while drawText wants the baseline: y 100 with an ascent of 20 draws
// at 120.
void PainterCanvas::textOut(int x, int y, const QString &text)
{
    m_painter.drawText(QPoint(x, y + m_painter.fontMetrics().ascent()), text);
}

int PainterCanvas::textWidth(const QString &text)
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

// The font's line height, the same for any text.
int PainterCanvas::textHeight(const QString &)
{
    return m_painter.fontMetrics().height();
}

int PainterCanvas::dpiX()
{
    return m_printer.logicalDpiX();
}

int PainterCanvas::dpiY()
{
    return m_printer.logicalDpiY();
}

int PainterCanvas::pageWidth()
{
    return m_printer.width();
}

// The painter stays active across the break, so font and pen carry over.
void PainterCanvas::newPage()
{
    m_printer.newPage();
}

QtPrinterDevice::QtPrinterDevice()
    : m_printer(QPrinter::HighResolution)
{
}

// Comes before beginDoc, because the orientation must be set before the painter starts to hold for
// the first page.
void QtPrinterDevice::setPortrait()
{
    // Printing to a file needs no printer; anything else does.
    if (m_printer.outputFileName().isEmpty()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            throw AppError(NoPrinterMessage);
        // No printer chosen yet (or none when the object was made): the default.
        if (m_printer.outputFormat() != QPrinter::NativeFormat || m_printer.printerName().isEmpty()) {
            const QPrinterInfo chosen = QPrinterInfo::defaultPrinter().isNull() ? printers.first()
                                                                                 : QPrinterInfo::defaultPrinter();
            m_printer.setOutputFormat(QPrinter::NativeFormat);
            m_printer.setPrinterName(chosen.printerName());
        }
    }
    m_printer.setPageOrientation(QPageLayout::Portrait);
}

PrintCanvas &QtPrinterDevice::beginDoc(const QString &title)
{
    m_printer.setDocName(title);
    if (!m_printer.isValid() || !m_painter.begin(&m_printer))
        throw AppError(InvalidPrinterMessage);
    m_canvas = std::make_unique<PainterCanvas>(m_painter, m_printer);
    return *m_canvas;
}

void QtPrinterDevice::endDoc()
{
    // The canvas refers to the painter and is dropped before the painter ends the job.
    m_canvas.reset();
    m_painter.end();
}

// Built at the first call, not at load time, since a QPrinter needs the application object.
QtPrinterDevice &ThePrinter()
{
    static QtPrinterDevice printer;
    return printer;
}

// The cell function keeps a plain pointer to the model and reads texts when called, so the grid is
// usable only while the table lives. The column widths leave out the grid lines, which screenWidth
// includes.
PrintGrid GridForPrint(const TfTable &table)
{
    const ResultsModel *model = table.grid();
    PrintGrid grid;
    grid.columns = model->columnCount();
    grid.rows = model->rowCount();
    grid.cell = [model](int col, int row) { return model->cell(col, row); };
    grid.col0Width = ResultsModel::DefaultColWidth;
    grid.col1Width = ResultsModel::DefaultColWidth;
    grid.screenWidth = TableClientWidth();
    return grid;
}

void PrintResults(const TfTable &table, int colsPerPage, PrinterDevice &printer)
{
    PrintTable(GridForPrint(table), colsPerPage, PrintHeaderText(StudentNo, GradeText, StudentName),
               QSysInfo::machineHostName(), printer);
}

void PrintCommand(QWidget *parent)
{
    // The table is tested first, because it may not exist yet.
    if (!fTable || !fTable->grid()->hasResults()) {
        Beep();
        ShowNotice(QStringLiteral("実験結果がないので、印刷できません。"), parent);
        return;
    }
    // The shared printer is touched only after a yes, so a no has no effect on it.
    if (AskYesNo(QStringLiteral("あなたの反応結果を印刷しますか？"), QStringLiteral("印刷確認"), parent))
        PrintResults(*fTable, 6, ThePrinter());
}

void RunPrinterSetup(QWidget *parent)
{
    QPrintDialog dialog(&ThePrinter().printer(), parent);
    dialog.setWindowTitle(QStringLiteral("プリンタ設定"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.exec();
}
