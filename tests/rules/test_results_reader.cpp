// Reading the run records back, from this and other computers, versions and
// editors: the lines the program writes, extra and missing columns, other
// encodings line by line, broken and cut lines, files that cannot be read.

#include "rules/ResultsReader.h"
#include "rules/RunRecord.h"
#include "rules/TextCodec.h"

#include "QtPrinters.h"
#include "SystemFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how the bytes of a records file become runs plus a count of skipped lines, and how a
// folder of such files becomes one result that also lists what could not be read. Many inputs
// start from lines made by the program's own writer, which the helpers then cut, re-encode or
// join, so a change in the written format reaches these tests by itself. FileCases holds the table
// of damaged and mixed files, and FileTable runs each entry through ParseResultsFile. The folder
// tests write real files into a temporary directory and go through ReadResultsFolder.
RunRecord Record(const QString &name, StimulusKind kind, RunOutcome outcome)
{
    // Callers leave the kind in the outcome as {} and pass it as an argument; the copy is
    // completed here.
    outcome.kind = kind;
    return {QDateTime(QDate(2026, 12, 14), QTime(10, 5, 9)),
            {QStringLiteral("２年"), 1203, name},
            outcome,
            QStringLiteral("PC-07"),
            QStringLiteral("Ver 0.5"),
            RunId()};
}

QByteArray Written(const std::vector<RunRecord> &records)
{
    // The byte order mark and the header come once, and each record line brings its own line end,
    // so nothing is put between them.
    QByteArray bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
    for (const RunRecord &record : records)
        bytes += RunRecordLine(record).toUtf8();
    return bytes;
}

TEST(ResultsReader, ReadsWhatTheProgramWrites)
{
    // The comma in the first name must survive the round trip through quoting. The second run
    // stops after two trials, so the 0 in its third place must read back as no time.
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
    // The blank line between the two runs is neither a run nor a skipped line.
    EXPECT_EQ(read.skippedLines, 0);
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].name, QStringLiteral("髙橋"));
    // A time without seconds is read as 9:05:00, and an hour of one digit is accepted.
    EXPECT_EQ(read.runs[0].when, QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    EXPECT_TRUE(read.runs[0].completed); // five times and no outcome column
    // There is no number column here, and a missing number reads as 0.
    EXPECT_EQ(read.runs[0].studentNo, 0);
    // With no outcome column to go by, one time out of five is not a completed run.
    EXPECT_FALSE(read.runs[1].completed);
}

TEST(ResultsReader, BrokenAndCutLinesAreSkippedAndCounted)
{
    // One good run comes first, to show that the bad lines after it do not take it away.
    QByteArray bytes = Written(
        {Record(QStringLiteral("山田"), StimulusKind::Light, {{}, {250, 260, 270, 281, 300}, 5, true, 0})});
    bytes += "not a date,2年,1,x,光,1,2,3,4,5,3,完了,0,0,PC,Ver\r\n";            // no date
    bytes += "2026-12-14 10:06:00,2年,1,x,風,1,2,3,4,5,3,完了,0,0,PC,Ver\r\n";   // no such stimulus
    bytes += "2026-12-14 10:07:00,2年,1,x,光,1,two,3,4,5,3,完了,0,0,PC,Ver\r\n"; // not a number
    // This line also lacks its line end, and still counts as a skipped one.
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
        // An empty string means the record was written; any other text ends the test here.
        ASSERT_EQ(AppendRunRecord(dir.path(), record), QString());
    }
    // A foreign CSV file in the same folder gives no runs and is not reported as unreadable
    // either.
    QFile other(dir.filePath(QStringLiteral("メモ.csv")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not results\r\n");
    other.close();
    const ResultsRead read = ReadResultsFolder(dir.path());
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].computer, QStringLiteral("PC-01"));
    EXPECT_EQ(read.runs[1].computer, QStringLiteral("PC-02"));
    EXPECT_TRUE(read.unreadableFiles.empty());
}

// The record format as classrooms leave it: each case is a file's bytes,
// the names of the runs that read back and the number of lines skipped.
struct FileCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    QByteArray bytes;
    QStringList names;
    int skipped = 0;
};

// GoogleTest finds this overload through the type's namespace, so a failing case is shown by its
// name and not by a dump of its contents.
void PrintTo(const FileCase &file, std::ostream *os)
{
    *os << file.name;
}

// One complete record as the writer makes it, in UTF-8 and with its line end. The times are the
// same in each, so only the name tells the runs apart.
QByteArray Line(const QString &name)
{
    return RunRecordLine(Record(name, StimulusKind::Light, {{}, {250, 260, 270, 281, 300}, 5, true, 0}))
        .toUtf8();
}

// Gives the bytes another program would save in code page 932. The text may hold only characters
// of that code page, since the encoder's result is dereferenced directly.
QByteArray Cp932(const QByteArray &utf8)
{
    return *EncodeText(QString::fromUtf8(utf8), TextEncoding::Cp932);
}

// The line cut just after the first bytes of `after`, inside it by `into` bytes.
QByteArray CutAfter(const QByteArray &line, const QByteArray &after, int into = 0)
{
    // The text in `after` must occur in the line, and its first occurrence counts. For example, 佐
    // takes three bytes in UTF-8, so with into = 1 the line ends after two of them, in the middle
    // of the character.
    return line.first(line.indexOf(after) + after.size() - into);
}

QStringList Children(int from, int count)
{
    // Children(1, 3) gives 児童1, 児童2 and 児童3; the numbers make a lost, repeated or swapped run
    // visible.
    QStringList names;
    for (int i = from; i < from + count; ++i)
        names << QStringLiteral("児童%1").arg(i);
    return names;
}

QByteArray Lines(const QStringList &names)
{
    // No header and no byte order mark, so the result can be appended to a file already begun.
    QByteArray bytes;
    for (const QString &name : names)
        bytes += Line(name);
    return bytes;
}

std::vector<FileCase> FileCases()
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray header = RunRecordHeader().toUtf8();
    const QString a = QStringLiteral("山田"), b = QStringLiteral("佐藤"), c = QStringLiteral("鈴木"),
                  d = QStringLiteral("髙橋");
    // A sound file with one run. A case that loses 山田 has let later damage reach back over an
    // earlier line.
    const QByteArray own = bom + header + Line(a);
    // A name with a comma is quoted; cut inside it, its quote stays open.
    const QByteArray openQuote = CutAfter(Line(QStringLiteral("田中,一郎")), "\"田中,");
    // In LastLineCut the second record ends in the 2 of 250, so 山田 is read and one line is
    // skipped. Some files hold both encodings, which works only if the choice is made line by
    // line. An incomplete last character must not change how the lines before it are decoded. In
    // CutInsideAQuotedNameBeforeManyRuns the quote stays open to the end of the file, yet 41 names
    // must come back, 山田 and 40 children, with one line skipped.
    return {
        {"LastLineCut", own + CutAfter(Line(b), ",光,2"), {a}, 1},
        {"LastLineWithoutItsLineEnd", own + Line(b).chopped(2), {a, b}, 0},
        // The writer starts a new line after a cut one.
        {"CutLineThenTheNextRun", own + CutAfter(Line(b), ",光,2") + "\r\n" + Line(c), {a, c}, 1},
        {"CutJustBeforeItsRunIdThenTheNextRun",
         own + Line(b).first(Line(b).lastIndexOf(',') + 1) + "\r\n" + Line(c),
         {a, c},
         1},
        {"CutInsideACharacterThenTheNextRun", own + CutAfter(Line(b), "佐", 1) + "\r\n" + Line(c), {a, c}, 1},
        {"BomlessUtf8CutInsideACharacter",
         header + Line(a) + Line(b) + CutAfter(Line(c), "鈴", 2),
         {a, b},
         1},
        {"ExcelSavedCp932ThenUtf8RunsAppended",
         Cp932(header + Line(a) + Line(d)) + Line(b) + Line(c),
         {a, d, b, c},
         0},
        {"OneCp932LineAmongUtf8", own + Cp932(Line(d)) + Line(b), {a, d, b}, 0},
        {"HeaderInCp932Only", Cp932(header) + Line(a) + Line(d), {a, d}, 0},
        {"LineBreakInAQuotedName",
         own + Line(QStringLiteral("山田\r\n太郎")) + Line(b),
         {a, QStringLiteral("山田\r\n太郎"), b},
         0},
        // A later quote closes the cut one: the record made so does not read
        // as a run, so the cut line is skipped alone.
        {"CutInsideAQuotedNameThenQuotedNames",
         own + openQuote + "\r\n" + Line(b) + Line(QStringLiteral("佐藤,花子")) + Line(c),
         {a, b, QStringLiteral("佐藤,花子"), c},
         1},
        {"CutInsideAQuotedNameOpenToTheEnd", own + openQuote + "\r\n" + Lines(Children(1, 3)),
         QStringList{a} + Children(1, 3), 1},
        {"CutInsideAQuotedNameBeforeManyRuns", own + openQuote + "\r\n" + Lines(Children(1, 40)),
         QStringList{a} + Children(1, 40), 1},
        {"OverlongJunkLine", own + QByteArray(100 * 1024, 'x') + "\r\n" + Line(b), {a, b}, 1},
    };
}

// Empty because each case brings its whole input; the class only gives the table a suite to belong
// to.
class FileTable : public ::testing::TestWithParam<FileCase>
{};

// Each run's place holds its whole record: read alone after the header, it
// is that run again (the journal delivers records by their places).
TEST_P(FileTable, ReadsEveryCompleteRunAndWhereItsRecordLies)
{
    const QByteArray &bytes = GetParam().bytes;
    std::vector<RecordPlace> places;
    const ResultsRead read = ParseResultsFile(bytes, &places);
    QStringList names;
    for (const RecordedRun &run : read.runs)
        names << run.name;
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(read.skippedLines, GetParam().skipped);
    ASSERT_EQ(places.size(), read.runs.size());
    const QByteArray header = bytes.first(bytes.indexOf('\n') + 1);
    qint64 after = header.size();
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_GE(places[i].begin, after);
        after = places[i].end;
        const ResultsRead alone
            = ParseResultsFile(header + bytes.mid(places[i].begin, places[i].end - places[i].begin));
        ASSERT_EQ(alone.runs.size(), 1u);
        EXPECT_EQ(alone.runs[0].name, names[qsizetype(i)]);
        EXPECT_EQ(alone.runs[0].runId, read.runs[i].runId);
    }
    EXPECT_LE(after, bytes.size());
}

// The lambda names each test after its case, ending in LastLineCut for example, where the default
// would be a bare index.
INSTANTIATE_TEST_SUITE_P(Classroom, FileTable, ::testing::ValuesIn(FileCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The file is closed when the QFile goes out of scope, so the caller can read it back at once. A
// failed ASSERT leaves only this helper; the calling test goes on, already marked as failed.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ResultsReader, ReadsFilesOfManySlices)
{
    // About 500 KB: lines, a record of two lines and a junk line longer
    // than a slice all cross the slices' borders somewhere.
    QTemporaryDir dir;
    const QString twoLines = QStringLiteral("山田\r\n太郎");
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-14_PC-01.csv")),
              QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8() + Lines(Children(0, 2500))
                  + QByteArray(100 * 1024, 'x') + "\r\n" + Line(twoLines) + Lines(Children(2500, 2500)));
    // 5,001 names in file order: children 0 to 2499, the two-line name, then children 2500 to
    // 4999.
    const QStringList names = Children(0, 2500) + QStringList{twoLines} + Children(2500, 2500);
    const ResultsRead read = ReadResultsFolder(dir.path());
    // The loop below uses one index for both lists, so their sizes must match before it starts.
    ASSERT_EQ(read.runs.size(), size_t(names.size()));
    for (size_t i = 0; i < read.runs.size(); ++i)
        ASSERT_EQ(read.runs[i].name, names[qsizetype(i)]);
    // Only the junk line counts, and only once, however many slices it covers.
    EXPECT_EQ(read.skippedLines, 1);
}

// A file copied beside itself by a file manager still matches the pattern:
// its runs count once, by their run ids. Records from before run ids have
// none to tell a copy by, and count as they always did.
TEST(ResultsReader, ACopyOfAFileCountsItsRunsOnce)
{
    QTemporaryDir dir;
    const QByteArray own = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8()
        + Line(QStringLiteral("山田")) + Line(QStringLiteral("佐藤"));
    const QString firstColumns = RunRecordHeader().section(u',', 0, 15);
    const QByteArray older
        = (firstColumns + QStringLiteral("\r\n")
           + QStringLiteral("2026-12-14 09:00:00,２年,1201,前の人,光,250,260,270,280,290,270,"
                            "完了,0,0,PC-01,Ver 0.4\r\n"))
              .toUtf8();
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-14_PC-07_abc234.csv")), own);
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-14_PC-07_abc234 (コピー).csv")), own);
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-14_PC-07_abc234 - コピー.csv")),
              own + Line(QStringLiteral("鈴木")));
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-13_PC-01.csv")), older);
    WriteFile(dir.filePath(QStringLiteral("反応時間_2026-12-13_PC-01 (コピー).csv")), older);
    const ResultsRead read = ReadResultsFolder(dir.path());
    QStringList names;
    for (const RecordedRun &run : read.runs)
        names << run.name;
    names.sort();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("佐藤"), QStringLiteral("前の人"), QStringLiteral("前の人"),
                           QStringLiteral("山田"), QStringLiteral("鈴木")}));
}

TEST(ResultsReader, NamesEachFileItCouldNotReadAndWhy)
{
    if (!HasFifos)
        GTEST_SKIP() << "no FIFO here, and a link is a shortcut file";
    QTemporaryDir dir;
    const auto path = [&dir](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    WriteFile(path("反応時間_a_good.csv"),
              QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8() + Line("山田"));
    QFile big(path("反応時間_b_big.csv"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(ResultsFileMaxBytes + 1)); // sparse: takes no room
    big.close();
    ASSERT_TRUE(MakeFifo(path("反応時間_c_pipe.csv")));
    ASSERT_TRUE(QFile::link(path("gone"), path("反応時間_d_gone.csv")));
    const bool asRoot = !ModesHold(); // root reads any file
    if (!asRoot) {
        WriteFile(path("反応時間_e_locked.csv"), "x");
        ASSERT_TRUE(QFile::setPermissions(path("反応時間_e_locked.csv"), {}));
    }

    const ResultsRead read = ReadResultsFolder(dir.path());
    ASSERT_EQ(read.runs.size(), 1u);
    ASSERT_EQ(read.unreadableFiles.size(), asRoot ? 3u : 4u);
    EXPECT_EQ(read.unreadableFiles[0].fileName, QStringLiteral("反応時間_b_big.csv"));
    EXPECT_EQ(read.unreadableFiles[0].failure, ReadFailure::TooLarge);
    EXPECT_EQ(read.unreadableFiles[1].fileName, QStringLiteral("反応時間_c_pipe.csv"));
    EXPECT_EQ(read.unreadableFiles[1].failure, ReadFailure::NotRegularFile);
    EXPECT_EQ(read.unreadableFiles[2].fileName, QStringLiteral("反応時間_d_gone.csv"));
    EXPECT_EQ(read.unreadableFiles[2].failure, ReadFailure::SystemError);
    EXPECT_FALSE(read.unreadableFiles[2].systemReason.isEmpty());
    if (!asRoot)
        EXPECT_EQ(read.unreadableFiles[3].failure, ReadFailure::NotPermitted);
}

TEST(ResultsReader, AFolderThatIsNotThereIsNamed)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("file")), "x");
    for (const auto &[folder, failure] :
         {std::pair{dir.filePath(QStringLiteral("none")), ReadFailure::Missing},
          std::pair{dir.filePath(QStringLiteral("file")), ReadFailure::NotAFolder}}) {
        const ResultsRead read = ReadResultsFolder(folder);
        ASSERT_EQ(read.unreadableFiles.size(), 1u);
        // The folder itself is at fault, so there is no file name to give.
        EXPECT_TRUE(read.unreadableFiles[0].fileName.isEmpty());
        EXPECT_EQ(read.unreadableFiles[0].failure, failure);
    }
}

} // namespace
