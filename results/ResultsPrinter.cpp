#include "ResultsPrinter.h"

#include "rules/AppError.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

QString PrinterSetupTitle()
{
    return QCoreApplication::translate("ResultsPrinter", "プリンタ設定");
}

QString PrinterSetupAcceptText()
{
    return QCoreApplication::translate("ResultsPrinter", "このプリンタを使う");
}

QString PdfOutputName()
{
#ifdef Q_OS_WIN
    // Windows's printer setup is the system's own, without Qt's PDF entry:
    // there a PDF file is the printer Windows installs for it, by its name.
    return QStringLiteral("Microsoft Print to PDF");
#else
    // Qt's own text, in Qt's translation of the language shown; the context
    // is not a literal, so that our translation does not take it in.
    const char *const printDialog = "QPrintDialog";
    return QCoreApplication::translate(printDialog, "Print to File (PDF)");
#endif
}

QString NoPrinterMessage()
{
    return QCoreApplication::translate("ResultsPrinter",
                                       "プリンターが設定されていないので、印刷できません。\n"
                                       "このコンピューターにプリンターを追加して、メニューの右にある"
                                       "プリンターのボタン（%1）で選んでください。\n"
                                       "PDF ファイルにするときは、そのボタンで「%2」を選んでください")
        .arg(PrinterSetupTitle(), PdfOutputName());
}

QString InvalidPrinterMessage()
{
    return QCoreApplication::translate("ResultsPrinter", "選択したプリンタは有効ではありません");
}

QPrinter &ResultsPrinter::printer()
{
    if (!m_printer)
        m_printer.emplace(QPrinter::HighResolution);
    return *m_printer;
}

void ResultsPrinter::setPortrait()
{
    // Printing to a file needs no printer; anything else does.
    if (printer().outputFileName().isEmpty()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty())
            throw AppError(NoPrinterMessage());
        // No printer chosen yet (or none when the object was made): the default.
        if (printer().outputFormat() != QPrinter::NativeFormat || printer().printerName().isEmpty()) {
            const QPrinterInfo chosen
                = QPrinterInfo::defaultPrinter().isNull() ? printers.first() : QPrinterInfo::defaultPrinter();
            printer().setOutputFormat(QPrinter::NativeFormat);
            printer().setPrinterName(chosen.printerName());
        }
    }
    printer().setPageOrientation(QPageLayout::Portrait);
}

PrintCanvas &ResultsPrinter::beginDocument(const QString &title)
{
    printer().setDocName(title);
    if (!printer().isValid() || !m_painter.begin(&printer()))
        throw AppError(InvalidPrinterMessage());
    m_canvas = std::make_unique<PainterCanvas>(m_painter, printer());
    return *m_canvas;
}

void ResultsPrinter::finishDocument()
{
    // The canvas draws through the painter, so it goes first; ending the painter completes the
    // print job.
    m_canvas.reset();
    m_painter.end();
}

void ResultsPrinter::prepareSetupDialog(QPrintDialog &dialog)
{
    dialog.setWindowTitle(PrinterSetupTitle());
    // A PDF file is the way to print on a computer with no printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog only chooses the printer; its accept button says so rather
    // than "印刷".
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly))
        if (QPushButton *accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(PrinterSetupAcceptText());
}

void ResultsPrinter::runSetupDialog(QWidget *parent)
{
    QPrintDialog dialog(&printer(), parent);
    prepareSetupDialog(dialog);
    dialog.exec();
}
