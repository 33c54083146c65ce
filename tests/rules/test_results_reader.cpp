// Reading the run records back, from this and other computers, versions and
// editors: the lines the program writes, extra and missing columns, other
// encodings, broken and cut lines.

#include "rules/ResultsReader.h"
#include "rules/RunRecord.h"
#include "rules/TextCodec.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

RunRecord Record(const QString &name, StimulusKind kind, RunOutcome outcome)
{
    outcome.kind = kind;
    return {QDateTime(QDate(2026, 12, 14), QTime(10, 5, 9)),
            {QStringLiteral("２年"), 1203, name},
            outcome,
            QStringLiteral("PC-07"),
            QStringLiteral("Ver 0.5")};
}

QByteArray Written(const std::vector<RunRecord> &records)
{
    QByteArray bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
    for (const RunRecord &record : records)
        bytes += RunRecordLine(record).toUtf8();
    return bytes;
}

TEST(ResultsReader, ReadsWhatTheProgramWrites)
{
    const ResultsRead read = ParseResultsFile(Written(
        {Record(QStringLiteral("山田,太郎"), StimulusKind::Light,
                {{}, {250, 260, 270, 281, 300}, 5, true, 2}),
         Record(QStringLiteral("佐藤"), StimulusKind::Sound, {{}, {95, 210, 0, 0, 0}, 2, false, 0})}));
    EXPECT_EQ(read.skippedLines, 0);
    ASSERT_EQ(read.runs.size(), 2u);
    const RecordedRun &first = read.runs[0];
    EXPECT_EQ(first.when, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 9)));
    EXPECT_EQ(first.gradeText, QStringLiteral("２年"));
    EXPECT_EQ(first.studentNo, 1203);
    EXPECT_EQ(first.name, QStringLiteral("山田,太郎"));
    EXPECT_EQ(first.kind, StimulusKind::Light);
    EXPECT_EQ(first.times[4], 300);
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.falseStarts, 2);
    EXPECT_EQ(first.computer, QStringLiteral("PC-07"));
    const RecordedRun &second = read.runs[1];
    EXPECT_EQ(second.kind, StimulusKind::Sound);
    EXPECT_EQ(second.times[1], 210);
    EXPECT_FALSE(second.times[2]);
    EXPECT_FALSE(second.completed);
}

TEST(ResultsReader, OtherVersionsAndEditors)
{
    // Columns in another order, one unknown, several missing; saved again by
    // Excel in code page 932 with its own date form and no BOM.
    const QString text
        = QStringLiteral("メモ,刺激,日時,氏名,1回目(ms),2回目(ms),3回目(ms),4回目(ms),5回目(ms)\r\n"
                         "x,光,2026/12/14 9:05,髙橋,250,260,270,280,290\r\n"
                         "\r\n"
                         ",音,2026/12/15 13:40:02,髙橋,200,,,,\r\n");
    const ResultsRead read = ParseResultsFile(*EncodeText(text, TextEncoding::Cp932));
    EXPECT_EQ(read.skippedLines, 0);
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].name, QStringLiteral("髙橋"));
    EXPECT_EQ(read.runs[0].when, QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    EXPECT_TRUE(read.runs[0].completed); // five times and no outcome column
    EXPECT_EQ(read.runs[0].studentNo, 0);
    EXPECT_FALSE(read.runs[1].completed);
}

TEST(ResultsReader, BrokenAndCutLinesAreSkippedAndCounted)
{
    QByteArray bytes = Written(
        {Record(QStringLiteral("山田"), StimulusKind::Light, {{}, {250, 260, 270, 281, 300}, 5, true, 0})});
    bytes += "not a date,2年,1,x,光,1,2,3,4,5,3,完了,0,0,PC,Ver\r\n";            // no date
    bytes += "2026-12-14 10:06:00,2年,1,x,風,1,2,3,4,5,3,完了,0,0,PC,Ver\r\n";   // no such stimulus
    bytes += "2026-12-14 10:07:00,2年,1,x,光,1,two,3,4,5,3,完了,0,0,PC,Ver\r\n"; // not a number
    bytes += "2026-12-14 10:08:00,2年,1,x,光,250,2";                             // a crash while writing
    const ResultsRead read = ParseResultsFile(bytes);
    EXPECT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(read.skippedLines, 4);
    EXPECT_EQ(ParseResultsFile("").runs.size(), 0u);
    EXPECT_EQ(ParseResultsFile("\"unterminated,\r\n").skippedLines, 0);
}

TEST(ResultsReader, EveryComputersFileInTheFolder)
{
    QTemporaryDir dir;
    const RunOutcome done{{}, {250, 260, 270, 281, 300}, 5, true, 0};
    for (const char *computer : {"PC-01", "PC-02"}) {
        RunRecord record = Record(QStringLiteral("山田"), StimulusKind::Light, done);
        record.computer = QLatin1String(computer);
        ASSERT_EQ(AppendRunRecord(dir.path(), record), QString());
    }
    QFile other(dir.filePath(QStringLiteral("メモ.csv")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not results\r\n");
    other.close();
    const ResultsRead read = ReadResultsFolder(dir.path());
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].computer, QStringLiteral("PC-01"));
    EXPECT_EQ(read.runs[1].computer, QStringLiteral("PC-02"));
    EXPECT_EQ(read.unreadableFiles, 0);
}

} // namespace
