// The record of every run: its CSV line, its file per computer and day, and
// appending to it without losing anything.

#include "rules/CsvCell.h"
#include "rules/ResultsReader.h"
#include "rules/RunJournal.h"
#include "rules/RunRecord.h"
#include "rules/TextCodec.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs are built from one fixed date, pupil, computer and run id, so that expected lines can be
// spelled out in full; the tests vary the outcome, the name and a few fields of the subject. The
// exact text of a line is checked first, then file and folder names, then which bytes go onto a
// file that already has content. Where guarding or a cut line matters, the result goes back
// through ParseResultsFile, which holds writer and reader to one format. The tests share no state,
// and only the one for AppendRunRecord writes to disk.
RunRecord Record(RunOutcome outcome, const QString &name = QStringLiteral("山田太郎"))
{
    return {QDateTime(QDate(2026, 12, 14), QTime(10, 5, 9)),
            {QStringLiteral("２年"), 1203, name},
            outcome,
            QStringLiteral("PC-07"),
            QStringLiteral("Ver 0.5"),
            QStringLiteral("00c0ffee12345678")};
}

TEST(RunRecord, LinesForACompletedAndAGivenUpRun)
{
    // The run id has to stay the last column: headers of older files are this one cut short, and
    // RunIdOfLine looks for the id at the end of a line.
    EXPECT_EQ(RunRecordHeader(),
              QStringLiteral("日時,学年,番号,氏名,刺激,1回目(ms),2回目(ms),3回目(ms),4回目(ms),"
                             "5回目(ms),平均(ms),結果,フライング回数,100ms未満の回数,"
                             "コンピューター,バージョン,記録ID\r\n"));
    // The mean is written as a whole number: 1361 / 5 = 272.2 becomes 272. The final 2 is the
    // false starts, written just after the result.
    const RunOutcome done{StimulusKind::Light, {250, 260, 270, 281, 300}, 5, true, 2};
    EXPECT_EQ(
        RunRecordLine(Record(done)),
        QStringLiteral("2026-12-14 10:05:09,２年,1203,山田太郎,光,250,260,270,281,300,272,完了,2,0,PC-07,"
                       "Ver 0.5,00c0ffee12345678\r\n"));
    // Given up after three trials, one of them too fast to be a response.
    const RunOutcome retired{StimulusKind::Sound, {95, 210, 220, 0, 0}, 3, false, 0};
    // Only the first three times count. The two unused zeros become empty cells and are not taken
    // for times under 100 ms, so that count is 1, for the 95. A run given up has no mean, even
    // with three trials done.
    EXPECT_EQ(RunRecordLine(Record(retired)),
              QStringLiteral("2026-12-14 10:05:09,２年,1203,山田太郎,音,95,210,220,,,,リタイア,0,1,PC-07,"
                             "Ver 0.5,00c0ffee12345678\r\n"));
}

TEST(RunRecord, TypedTextIsQuotedAndNoNumberStaysEmpty)
{
    // The comma and the quotes in the name put the cell in quotes, with each inner quote doubled.
    RunRecord record = Record({StimulusKind::Light, {}, 0, false, 1}, QStringLiteral("山田,\"太郎\""));
    // Number 0 means none was given and leaves the cell empty. With no trials done, five times and
    // the mean are empty too, hence seven commas in a row.
    record.subject.studentNo = 0;
    EXPECT_TRUE(RunRecordLine(record).startsWith(
        QStringLiteral("2026-12-14 10:05:09,２年,,\"山田,\"\"太郎\"\"\",光,,,,,,,リタイア,1,0,")));
}

// Typed names that a spreadsheet would take for a formula are written with a
// guarding apostrophe and read back exactly as typed.
TEST(RunRecord, FormulaLikeNamesAreGuardedAndReadBackUnchanged)
{
    // The guard must be reversible, so a name that already looks guarded gets a second apostrophe:
    // '=1 becomes ''=1, and reading takes one off. An apostrophe before ordinary text, or a minus
    // inside a name, needs no guard.
    const struct {
        QString name;
        QString cell;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\",\"x\")"),
         QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"x\"\")\"")},
        {QStringLiteral("+1+1"), QStringLiteral("'+1+1")},
        {QStringLiteral("-1+1"), QStringLiteral("'-1+1")},
        {QStringLiteral("@SUM(1)"), QStringLiteral("'@SUM(1)")},
        {QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
        {QStringLiteral("'=1"), QStringLiteral("''=1")},
        {QStringLiteral("'山田"), QStringLiteral("'山田")},
        {QStringLiteral("山田-太郎"), QStringLiteral("山田-太郎")},
    };
    const RunOutcome done{StimulusKind::Light, {250, 260, 270, 281, 300}, 5, true, 0};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(CsvCell(c.name), c.cell);
        RunRecord record = Record(done, c.name);
        record.subject.gradeText = c.name;
        const ResultsRead read = ParseResultsFile((RunRecordHeader() + RunRecordLine(record)).toUtf8());
        ASSERT_EQ(read.runs.size(), 1u);
        EXPECT_EQ(read.runs[0].gradeText, c.name);
        EXPECT_EQ(read.runs[0].name, c.name);
    }
}

TEST(RunRecord, FileNamesAndFolders)
{
    EXPECT_EQ(RunRecordFileName(QDate(2026, 12, 14), QStringLiteral("PC-07")),
              QStringLiteral("反応時間_2026-12-14_PC-07.csv"));
    EXPECT_EQ(RunRecordFileName(QDate(2026, 1, 2), QStringLiteral("a/b:c")),
              QStringLiteral("反応時間_2026-01-02_a_b_c.csv"));
    EXPECT_EQ(RunRecordFileName(QDate(2026, 12, 14), QStringLiteral("PC-07"), QStringLiteral("k3f9a2-2")),
              QStringLiteral("反応時間_2026-12-14_PC-07_k3f9a2-2.csv"));
    EXPECT_EQ(ResultsFolder(QString(), QStringLiteral("/class/")),
              QDir::toNativeSeparators(QStringLiteral("/class/結果/")));
    EXPECT_EQ(ResultsFolder(QStringLiteral("/shared/3-1"), QStringLiteral("/class/")),
              QDir::toNativeSeparators(QStringLiteral("/shared/3-1/")));
}

TEST(RunRecord, AppendsToTheDaysFileWithOneHeader)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("結果"));
    const RunOutcome done{StimulusKind::Light, {250, 260, 270, 281, 300}, 5, true, 0};
    // An empty string means success. The folder does not exist yet, so the first append has to
    // create it.
    ASSERT_EQ(AppendRunRecord(folder, Record(done)), QString());
    ASSERT_EQ(AppendRunRecord(folder, Record(done, QStringLiteral("佐藤"))), QString());
    QFile file(QDir(folder).filePath(QStringLiteral("反応時間_2026-12-14_PC-07.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Comparing all bytes shows that the second append repeats neither the BOM nor the header.
    EXPECT_EQ(bytes,
              QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8() + RunRecordLine(Record(done)).toUtf8()
                  + RunRecordLine(Record(done, QStringLiteral("佐藤"))).toUtf8());
}

// What is appended to a file as it stands: a line is a line whatever the
// file's last line looks like; only the program's own files are appended to.
TEST(RunRecord, AppendingToFilesAsTheyStand)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray header = RunRecordHeader().toUtf8();
    const QByteArray line
        = RunRecordLine(Record({StimulusKind::Light, {250, 260, 270, 281, 300}, 5, true, 0})).toUtf8();
    // The first versions had no run id column, so the header is cut before it and the line end put
    // back.
    const QByteArray firstHeader = header.left(header.indexOf(",記録ID")) + "\r\n";
    const QByteArray older
        = "2026-12-14 09:00:00,２年,1201,前,光,250,260,270,281,300,272,完了,0,0,PC-07,Ver 0.4\r\n";
    // The cuts are counted in UTF-8 bytes. The date and its comma take 20 and ２ takes 3, so 24
    // ends one byte into 年, while 30 ends after 120 of 1203. Taking 7 off the end removes the line
    // end and five id digits, leaving 11 of 16.
    const struct {
        const char *what;
        QByteArray file;
        bool own;
        QByteArray appended;
        std::size_t runs; // read back from the file after the append
    } cases[] = {
        {"a new file", {}, true, bom + header + line, 1},
        {"a whole file", bom + header + line, true, line, 2},
        {"a file of the first versions", bom + firstHeader + older, true, line, 2},
        {"a last line cut by a crash", bom + header + line.left(30), true, "\r\n" + line, 1},
        {"a last line cut inside a character", bom + header + line.left(24), true, "\r\n" + line, 1},
        // Every field is there, but not the whole id: the run is written
        // again and must not count twice.
        {"a last line cut inside its run id", bom + header + line.left(line.size() - 7), true, "\r\n" + line,
         1},
        {"saved again without the BOM", header + line, false, {}, 0},
        {"saved again in code page 932",
         *EncodeText(QString::fromUtf8(header + line), TextEncoding::Cp932),
         false,
         {},
         0},
        {"some other file", bom + "name,time\r\n", false, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty file counts as the program's own; otherwise the BOM and a known header are both
        // needed.
        EXPECT_EQ(IsOwnRecordFile(c.file), c.own);
        if (!c.own)
            continue;
        // RecordAppendBytes returns only what is to be added, chosen from the present content: BOM
        // and header for an empty file, a line end first after a cut line.
        const QByteArray after = c.file + RecordAppendBytes(c.file, line);
        EXPECT_EQ(after.mid(c.file.size()), c.appended);
        // The new run reads back whatever came before it, and a cut line
        // never as a run of its own.
        const ResultsRead read = ParseResultsFile(after);
        ASSERT_EQ(read.runs.size(), c.runs);
        EXPECT_EQ(read.runs.back().name, QStringLiteral("山田太郎"));
        EXPECT_EQ(read.runs.back().times[4], 300);
    }
}

// The journal takes a record by its run id at the end of the whole record:
// none for a line still in writing or cut inside its id.
TEST(RunRecord, RunIdsAreFoundOnlyAtTheEndOfAWholeRecord)
{
    const QString id = RunId();
    EXPECT_EQ(id.size(), 16);
    EXPECT_NE(id, RunId());
    const QByteArray line = RunRecordLine(Record({StimulusKind::Sound, {}, 0, false, 0})).toUtf8();
    const RunRecord pasted = Record({StimulusKind::Sound, {}, 0, false, 0}, QStringLiteral("山田\r\n太郎"));
    const struct {
        QByteArray line;
        QString id;
    } cases[] = {
        {line, QStringLiteral("00c0ffee12345678")},
        {RunRecordLine(pasted).toUtf8(), QStringLiteral("00c0ffee12345678")},
        {line.left(line.size() - 2), {}}, // no line end yet: still in writing
        {line.left(line.size() - 5) + "\r\n", {}},
        {RunRecordHeader().toUtf8(), {}},
        {"2026-12-14 10:05:09,x,00C0FFEE12345678\r\n", {}},
        {"00c0ffee12345678\r\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::optional<JournalEntry> entry = JournalEntryOf(c.line, 0);
        EXPECT_EQ(entry ? entry->runId : QString(), c.id);
    }
}

} // namespace
