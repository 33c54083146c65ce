// Printing through Qt: a PDF file from the real layout and painter, and the
// no-printer error.

#include "results/ResultsPrinter.h"
#include "rules/AppError.h"
#include "rules/RunTable.h"
#include "rules/Session.h"
#include "rules/TableRules.h"

#include "QtPrinters.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
