// Printing through Qt: a PDF file from the real layout and painter, and the
// no-printer error.

#include "results/OverviewChart.h"
#include "results/OverviewReport.h"
#include "results/PairChart.h"
#include "results/ResultsPrinter.h"
#include "rules/AppError.h"
#include "rules/NumberTexts.h"
#include "rules/ResponseClock.h"
#include "rules/ResultsTable.h"
#include "rules/RunTable.h"
#include "rules/RunTimes.h"
#include "rules/Session.h"

#include "ChartChecks.h"
#include "MeasuringCanvas.h"
#include "QtPrinters.h"
#include "SystemPrintDialog.h"

#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Prints one run into a PDF and reads the file back with pdftotext, so the checks cover the text
// that reached the page. Output goes to a file, so no installed printer is needed, but the test is
// skipped where the tool is missing.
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
    // Columns count from 1 here and the list from 0, so column 3 takes times[2], the one time of
    // more than a second.
    for (int col = 1; col <= 6; ++col)
        session.results.setCell(col, 1, times[col - 1]);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    ResultsPrinter printer;
    // Format and file name have to be set before PrintResults begins the document, because a
    // QPrinter does not change them during a job.
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    PrintResults(session.results, session.subject, 6, printer);

    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished is also false when the tool did not start or ran past ten seconds, so the
    // output below is read only from a finished process.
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

// Stands between PrintResults and a real printer: calls are passed on, but the canvas handed out
// is the measuring one, which records the texts for the test to inspect. The wrapped printer is
// held by reference and must outlive this object.
class MeasuringPrinter : public PrinterDevice
{
public:
    explicit MeasuringPrinter(ResultsPrinter &printer)
        : printer(printer)
    {
    }
    void setPortrait() override { printer.setPortrait(); }
    PrintCanvas &beginDocument(const QString &title) override
    {
        // The real canvas exists for the caller only once the document has begun, so it is hooked
        // in here, before the measuring canvas is returned for drawing.
        canvas.inner = &printer.beginDocument(title);
        return canvas;
    }
    void finishDocument() override { printer.finishDocument(); }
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
        // The flag is false for the first run and true for the later ones. Nothing else in the
        // loop moves currentRow, so the cells below use the row as this call leaves it.
        OpenRunRow(session.results, session.run.currentRow, run > 1, QStringLiteral("光の刺激"));
        // The first times run from 201 to 250 ms, all different, so a run that is lost, repeated
        // or out of order shows up in the final comparison.
        firstTimes << TimeText(200 + run);
        session.results.setCell(1, session.run.currentRow, firstTimes.back());
        const std::int32_t times[] = {14440, 1270, 99999, MaxTrialTimeMs};
        for (int col = 2; col <= 5; ++col)
            session.results.setCell(col, session.run.currentRow, TimeText(times[col - 2]));
        session.results.setCell(6, session.run.currentRow, TimeText(3'095));
    }
    // The title row and 50 runs.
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
    // Works out the column positions again from the same printer's resolution and width, to
    // compare them with where the texts were drawn.
    const PrintMetrics m = ComputePrintMetrics(pdf.printer().logicalDpiX(), pdf.printer().logicalDpiY(),
                                               pdf.printer().width(), GridForPrint(session.results));
    int headings = 0;
    QStringList printedFirstTimes;
    for (const MeasuringCanvas::Text &t : canvas.texts) {
        // The comparison adds 1 for a match and 0 otherwise; the total of 2 below means one
        // heading for each page.
        headings += t.text == QStringLiteral("２年 １２組 ３番　　氏名：山田太郎");
        if (!t.text.contains(QStringLiteral("秒")))
            continue;
        // The column whose lines the text stands between.
        const int column = (t.x + t.width - m.tableLeft - m.firstColumnWidth) / m.columnWidth;
        // The column was picked by the text's right edge. With a table left of 100, a first column
        // of 200 and columns of 150, a right edge at 440 gives 140 / 150 = 0, so the cell spans
        // 300 to 450. A text that runs over a line to its right counts as the next column's and
        // fails the check of its left edge.
        const int left = m.tableLeft + m.firstColumnWidth + column * m.columnWidth;
        EXPECT_GE(t.x, left) << t.text.toStdString();
        EXPECT_LE(t.x + t.width, left + m.columnWidth) << t.text.toStdString();
        if (column == 0)
            printedFirstTimes << t.text;
    }
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(printedFirstTimes, firstTimes);
}

// A class of 120 pupils, each with a name of their own, light and sound
// figures, and now and then a trial left out.
ClassReport ClassOf120()
{
    const QStringList families
        = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"), QStringLiteral("田中"),
           QStringLiteral("伊藤"), QStringLiteral("渡辺"), QStringLiteral("山本"), QStringLiteral("中村"),
           QStringLiteral("小林"), QStringLiteral("加藤"), QStringLiteral("吉田"), QStringLiteral("山田")};
    const QStringList given
        = {QStringLiteral("花子"), QStringLiteral("太郎"), QStringLiteral("結衣"), QStringLiteral("陽翔"),
           QStringLiteral("葵"),   QStringLiteral("蓮"),   QStringLiteral("陽菜"), QStringLiteral("湊"),
           QStringLiteral("凛"),   QStringLiteral("大和")};
    ClassReport report;
    report.from = QDate(2026, 12, 1);
    report.to = QDate(2026, 12, 14);
    report.printed = QDate(2026, 12, 15);
    for (int i = 0; i < 120; ++i) {
        PupilSummary pupil;
        pupil.gradeText = QStringLiteral("%1年").arg(IntToZenkaku(1 + i / 40));
        // Three grades of 40 pupils: pupil 0 gets 1101, pupil 40 gets 1201 and pupil 119 gets
        // 1340.
        pupil.studentNo = 1101 + (i / 40) * 100 + i % 40;
        // Twelve family names times ten given names make 120 different full names: pupil 0 is
        // 佐藤花子, pupil 13 鈴木太郎. The PDF test counts each name once, so a duplicate here would break
        // it.
        pupil.name = families[i % 12] + given[i / 12];
        pupil.lightBest = 180 + i % 50;
        pupil.lightFigure = 230 + i % 70;
        pupil.soundBest = 150 + i % 40;
        // The factor 7 makes sound the faster for some pupils and light for others: pupil 0 has
        // 200 against 230 ms, pupil 10 has 270 against 240.
        pupil.soundFigure = 200 + (i * 7) % 90;
        pupil.runs = 4;
        pupil.falseStarts = i % 3;
        // A bool stored as a count, so every eleventh pupil has 1 and the rest 0.
        pupil.tooFast = i % 11 == 0;
        pupil.lapses = i % 13 == 0;
        report.pupils.push_back(pupil);
    }
    // Has to follow the loop, as the class figures are computed from the finished list of pupils.
    report.figures = FiguresOf(report.pupils);
    return report;
}

TEST(Print, TheClassOverviewOnPdfHasItsHeadingSentenceAndEveryPupil)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("class.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(pdf);
    OverviewReport report(ClassOf120());

    // Through the real painter and fonts: every text stands inside the page.
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    PainterCanvas painted(painter, printer);
    MeasuringCanvas canvas;
    canvas.inner = &painted;
    // Laid out separately on the same canvas to learn the page count, which the drawing and the
    // PDF must then both match.
    const OverviewReportLayout layout(report.contents(), canvas);
    const int pages = layout.pageCount();
    EXPECT_EQ(layout.tablePointSize(), ReportTablePointSize);
    report.draw(canvas, painter);
    // Ending the painter completes the PDF file, so pdftotext can run only after this.
    ASSERT_TRUE(painter.end());
    EXPECT_EQ(canvas.pages, pages);
    for (const MeasuringCanvas::Text &t : canvas.texts) {
        EXPECT_GE(t.x, 0) << t.text.toStdString();
        EXPECT_LE(t.x + t.width, printer.width()) << t.text.toStdString();
    }
    // The charts as drawn for the page: nothing of them cut.
    for (const ClassChart *chart : {static_cast<const ClassChart *>(&report.spreadChart()),
                                    static_cast<const ClassChart *>(&report.pairsChart())})
        ExpectNothingCut(*chart);

    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(20000));
    const QString raw = QString::fromUtf8(extract.readAllStandardOutput());
    // pdftotext closes each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(raw.count(u'\f'), pages);
    const auto squeezed = [](QString s) { return s.remove(u' ').remove(u'\u3000').remove(u'\n'); };
    const QString text = squeezed(raw);
    const ClassReport &contents = report.contents();
    for (const QString &expected :
         {ReportTitle(contents.gradeText), ReportDates(contents.from, contents.to, contents.printed),
          PairedSentence(contents.figures), ReportFigureLines(contents.figures).first(),
          ReportPageNumber(pages, pages)})
        EXPECT_TRUE(text.contains(squeezed(expected))) << expected.toStdString();
    // Exactly one, so a pupil dropped or printed twice at a page break fails.
    for (const PupilSummary &pupil : contents.pupils)
        EXPECT_EQ(text.count(pupil.name), 1) << pupil.name.toStdString();
}

TEST(Print, NoPrinterIsAnErrorBeforeAnyJobThatSaysWhatToDo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    ResultsPrinter printer;
    try {
        printer.setPortrait();
        // FAIL returns from the test rather than throwing, so the catch below does not swallow it.
        FAIL() << "no error";
    } catch (const AppError &error) {
        EXPECT_EQ(error.message(), NoPrinterMessage());
    }
    // In words, with the printer button and the setup's PDF output named as
    // the title window and the setup dialog name them.
    const QString message = NoPrinterMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("プリンターが設定されていないので、印刷できません。")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("（プリンタ設定）"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("「%1」").arg(PdfOutputName()))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("TNkPrinter"))) << message.toStdString();
}

TEST(Print, ThePrinterSetupOffersThePdfFileTheNoPrinterMessageNames)
{
    // The lookup below relies on the widgets of Qt's own dialog, which a system dialog does not
    // have.
    if (SystemPrintDialog())
        GTEST_SKIP() << SystemPrintDialogSkip;
    ResultsPrinter printer;
    QPrintDialog setup(&printer.printer());
    ResultsPrinter::prepareSetupDialog(setup);
    // show returns at once, where exec would wait for a user.
    setup.show();
    QStringList offered;
    for (const QComboBox *box : setup.findChildren<QComboBox *>(QStringLiteral("printers")))
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
    EXPECT_TRUE(offered.contains(PdfOutputName())) << offered.join(u'|').toStdString();
    // The check above would pass with any name the two sides share, so the wording itself is
    // pinned here.
    EXPECT_EQ(PdfOutputName(), QStringLiteral("PDF ファイルに出力"));
    setup.reject();
}

} // namespace
