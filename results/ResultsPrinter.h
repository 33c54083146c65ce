#pragma once
// The program's printer: the printer chosen in the setup dialog (the
// system's default until then), or a PDF file when one is set. The title
// window owns it, so it ends before the application does.

#include "results/PainterCanvas.h"
#include "rules/PrintLayout.h"

#include <QPainter>
#include <QPrinter>

#include <memory>
#include <optional>

class QPrintDialog;
class QWidget;

// The setup dialog's title and accept button; the name its PDF file output
// has, as the dialog shows it.
QString PrinterSetupTitle();
QString PrinterSetupAcceptText();
QString PdfOutputName();
// What the teacher is told when no printer is set up (and how to print all
// the same), and when the chosen printer cannot print.
QString NoPrinterMessage();
QString InvalidPrinterMessage();

class ResultsPrinter final : public PrinterDevice
{
public:
    // Made when it is first used: a printer loads the system's print
    // support (CUPS) when it is made, which a start has no need of.
    QPrinter &printer();

    void setPortrait() override;
    PrintCanvas &beginDocument(const QString &title) override;
    void finishDocument() override;

    // "プリンタ設定": the print setup dialog; its choice serves later printouts.
    void runSetupDialog(QWidget *parent);
    // The setup dialog as runSetupDialog shows it, for tests to look at.
    static void prepareSetupDialog(QPrintDialog &dialog);

private:
    std::optional<QPrinter> m_printer;
    QPainter m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};
