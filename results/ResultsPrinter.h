#pragma once
// The program's printer: the printer chosen in the setup dialog (the
// system's default until then), or a PDF file when one is set. The title
// window owns it, so it ends before the application does.

#include "results/PainterCanvas.h"
#include "rules/PrintLayout.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class QPrintDialog;
class QWidget;

inline const QString NoPrinterMessage = QStringLiteral("TNkPrinter.CheckNoPrinter: No Printer");
// The setup dialog's accept button, and what a printer that cannot print says.
QString PrinterSetupAcceptText();
QString InvalidPrinterMessage();

class ResultsPrinter final : public PrinterDevice
{
public:
    ResultsPrinter();
    QPrinter &printer() { return m_printer; }

    void setPortrait() override;
    PrintCanvas &beginDocument(const QString &title) override;
    void finishDocument() override;

    // "プリンタ設定": the print setup dialog; its choice serves later printouts.
    void runSetupDialog(QWidget *parent);
    // The setup dialog as runSetupDialog shows it, for tests to look at.
    static void prepareSetupDialog(QPrintDialog &dialog);

private:
    QPrinter m_printer;
    QPainter m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};
