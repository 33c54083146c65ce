// Printing through Qt: a PDF file from the real layout and painter, and the
// no-printer error.

#include "results/ResultsPrinter.h"
#include "rules/AppError.h"
#include "rules/ResponseClock.h"
#include "rules/RunTable.h"
#include "rules/Session.h"
#include "rules/TableRules.h"
#include "rules/TimeTexts.h"

#include "QtPrinters.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Print, APdfFileKeepsTheHeadingAndTheTimes)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Session session;
    session.run.currentRow = 1;
    session.subject = {QStringLiteral("２年"), 1203, QStringLiteral("山田太郎")};
    SetTitles(session.results, TableTitles, 6);
    OpenRunRow(session.results, session.run.currentRow, false, QStringLiteral("光の刺激"));
    const QStringList times
        = {QStringLiteral("250m秒"), QStringLiteral("260m秒"), QStringLiteral("1秒　270m秒"),
           QStringLiteral("281m秒"), QStringLiteral("300m秒"), QStringLiteral("472m秒")};
    for (int col = 1; col <= 6; ++col)
        session.results.setCell(col, 1, times[col - 1]);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    ResultsPrinter printer;
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    PrintResults(session.results, session.subject, 6, printer);

    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(10000));
    // The text layout turns every blank into spaces of its own choosing.
    const auto squeezed = [](QString s) { return s.remove(u' ').remove(u'\u3000').remove(u'\n'); };
    const QString text = squeezed(QString::fromUtf8(extract.readAllStandardOutput()));
    EXPECT_TRUE(text.contains(squeezed(QStringLiteral("２年 １２組 ３番　　氏名：山田太郎"))))
        << text.toStdString();
    for (const QString &t : times)
        EXPECT_TRUE(text.contains(squeezed(t))) << t.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("光の刺激")));
}

// Passes the printout on to the real painter and keeps where each text
// went and how wide it was in the font it was drawn in.
class MeasuringCanvas : public PrintCanvas
{
public:
    struct Text {
        int x, y, width;
        QString text;
    };
    PrintCanvas *inner = nullptr;
    std::vector<Text> texts;
    int pages = 1;
    void setFont(const QString &name, int pointSize) override { inner->setFont(name, pointSize); }
    void setPenWidth(int width) override { inner->setPenWidth(width); }
    void moveTo(int x, int y) override { inner->moveTo(x, y); }
    void lineTo(int x, int y) override { inner->lineTo(x, y); }
    void textOut(int x, int y, const QString &text) override
    {
        texts.push_back({x, y, inner->textWidth(text), text});
        inner->textOut(x, y, text);
    }
    int textWidth(const QString &text) override { return inner->textWidth(text); }
    int textHeight(const QString &text) override { return inner->textHeight(text); }
    int dpiX() override { return inner->dpiX(); }
    int dpiY() override { return inner->dpiY(); }
    int pageWidth() override { return inner->pageWidth(); }
    int pageHeight() override { return inner->pageHeight(); }
    void newPage() override
    {
        ++pages;
        inner->newPage();
    }
};

class MeasuringPrinter : public PrinterDevice
{
public:
    explicit MeasuringPrinter(ResultsPrinter &printer)
        : printer(printer)
    {
    }
    void setPortrait() override { printer.setPortrait(); }
    PrintCanvas &beginDoc(const QString &title) override
    {
        canvas.inner = &printer.beginDoc(title);
        return canvas;
    }
    void endDoc() override { printer.endDoc(); }
    ResultsPrinter &printer;
    MeasuringCanvas canvas;
};

TEST(Print, FiftyRunsFillTwoPagesAndEveryTimeStaysInItsCell)
{
    // An A4 PDF through the real painter and fonts: every run is printed,
    // and times of a second or more stand inside their cells.
    Session session;
    session.run.currentRow = 1;
    session.subject = {QStringLiteral("２年"), 1203, QStringLiteral("山田太郎")};
    SetTitles(session.results, TableTitles, 6);
    QStringList firstTimes;
    for (int run = 1; run <= 50; ++run) {
        OpenRunRow(session.results, session.run.currentRow, run > 1, QStringLiteral("光の刺激"));
        firstTimes << TimeText(200 + run);
        session.results.setCell(1, session.run.currentRow, firstTimes.back());
        const std::int32_t times[] = {14440, 1270, 99999, MaxTrialTimeMs};
        for (int col = 2; col <= 5; ++col)
            session.results.setCell(col, session.run.currentRow, TimeText(times[col - 2]));
        session.results.setCell(6, session.run.currentRow, TimeText(3'095));
    }
    ASSERT_EQ(session.results.rowCount(), 51);

    QTemporaryDir dir;
    ResultsPrinter pdf;
    pdf.printer().setOutputFormat(QPrinter::PdfFormat);
    pdf.printer().setPageSize(QPageSize(QPageSize::A4));
    pdf.printer().setOutputFileName(dir.filePath(QStringLiteral("results.pdf")));
    MeasuringPrinter printer(pdf);
    PrintResults(session.results, session.subject, 6, printer);

    const MeasuringCanvas &canvas = printer.canvas;
    EXPECT_EQ(canvas.pages, 2);
    const PrintMetrics m = ComputePrintMetrics(pdf.printer().logicalDpiX(), pdf.printer().logicalDpiY(),
                                               pdf.printer().width(), GridForPrint(session.results));
    int headings = 0;
    QStringList printedFirstTimes;
    for (const MeasuringCanvas::Text &t : canvas.texts) {
        headings += t.text == QStringLiteral("２年 １２組 ３番　　氏名：山田太郎");
        if (!t.text.contains(QStringLiteral("秒")))
            continue;
        // The column whose lines the text stands between.
        const int column = (t.x + t.width - m.L - m.F) / m.C;
        const int left = m.L + m.F + column * m.C;
        EXPECT_GE(t.x, left) << t.text.toStdString();
        EXPECT_LE(t.x + t.width, left + m.C) << t.text.toStdString();
        if (column == 0)
            printedFirstTimes << t.text;
    }
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(printedFirstTimes, firstTimes);
}

TEST(Print, NoPrinterIsAnErrorBeforeAnyJob)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    ResultsPrinter printer;
    try {
        printer.setPortrait();
        FAIL() << "no error";
    } catch (const AppError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("TNkPrinter.CheckNoPrinter: No Printer"));
    }
}

} // namespace
