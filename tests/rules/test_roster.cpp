// Roster files: names, the validity probe, the stop condition, field
// splitting, both encodings and bad files.

#include "rules/Roster.h"
#include "rules/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <optional>
#include <string>

#include "QtPrinters.h"
#include "SystemFaults.h"

#include <gtest/gtest.h>

namespace {

// The result is dereferenced unchecked, so this helper is only for literals known to be encodable
// in CP932. Cases that need UTF-8 or broken bytes build their QByteArray directly.
QByteArray Cp932(const QString &text)
{
    return *EncodeText(text, TextEncoding::Cp932);
}

// Plain pointers to UTF-16 literals; they must end in a zero, since fromUtf16 is called without a
// length.
struct SplitCase {
    const char16_t *line;
    const char16_t *number;
    const char16_t *name;
};

class SplitTable : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(SplitTable, TakesFieldsOneAndThree)
{
    // The fields are numbered from 1, as in the file: for "a,b,c,d" the number is fields[1] and
    // the name is fields[3].
    const CsvFieldArray fields = SplitCsvLine(QString::fromUtf16(GetParam().line));
    EXPECT_EQ(fields[1], QString::fromUtf16(GetParam().number));
    EXPECT_EQ(fields[3], QString::fromUtf16(GetParam().name));
}

// A comma after a field decides whether its blanks go: "山田太郎 " keeps its trailing space at the end
// of the line but loses it when ",メモ" follows. The ASCII space and tab around 1205 go, while the
// ideographic spaces around 高橋 stay. Quotes are ordinary characters and remain part of the number.
// A full-width comma does not separate, so that whole line becomes field one and the name is
// empty.
INSTANTIATE_TEST_SUITE_P(Examples, SplitTable,
                         ::testing::Values(SplitCase{u"1201,やまだ,山田太郎", u"1201", u"山田太郎"},
                                           SplitCase{u"1201,やまだ,山田太郎 ", u"1201", u"山田太郎 "},
                                           SplitCase{u"1201,やまだ,山田太郎 ,メモ", u"1201", u"山田太郎"},
                                           SplitCase{u"1202,やまだ", u"1202", u""},
                                           SplitCase{u"1203,,佐藤花子,メモ,余り", u"1203", u"佐藤花子"},
                                           SplitCase{u"\"1204\",x,鈴木", u"\"1204\"", u"鈴木"},
                                           SplitCase{u" 1205\t,x,\u3000高橋\u3000,", u"1205",
                                                     u"\u3000高橋\u3000"},
                                           SplitCase{u"1206，x，伊藤", u"1206，x，伊藤", u""}));

TEST(SplitCsvLine, DropsTextAfterTheFourthField)
{
    // Field four stops at its own comma: it is "d", not "d,e,f", and the last two fields are not
    // kept anywhere.
    const CsvFieldArray fields = SplitCsvLine(QStringLiteral("a,b,c,d,e,f"));
    EXPECT_EQ(fields[4], QStringLiteral("d"));
}

// The expected entries are written as "number:name" in file order, so one list comparison catches
// a wrong field, a wrong order and a surplus entry alike.
struct ParseCase {
    const char *what;
    QByteArray bytes;
    RosterStatus status;
    // Lines counted, not entries kept. The heading case expects 2 with one entry: the heading has
    // commas and counts, though its number is no number, while the line without a comma does not
    // count.
    int count;
    QStringList numbersAndNames;
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseTable, ReadsUpToTheStopPoint)
{
    const ParseCase &c = GetParam();
    const RosterLoad load = ParseRoster(c.bytes);
    EXPECT_EQ(load.status, c.status) << c.what;
    EXPECT_EQ(load.count, c.count) << c.what;
    QStringList got;
    // Built in the order the parser returned, so the comparison below also fails if entries are
    // sorted or regrouped.
    for (const RosterEntry &e : load.entries)
        got << e.number + u':' + e.name;
    EXPECT_EQ(got, c.numbersAndNames) << c.what;
}

// Used by two cases, once bare, to show that a last line without a break is still read, and once
// followed by empty lines.
const QString Yamada = QStringLiteral("1201,やまだ,山田太郎");

// An empty line stops the reading between CRLF breaks but is passed over between lone LFs. With
// numbers 1201, 1201 and 0123, count is 3 but only two entries remain, the first 1201 winning. The
// Ctrl-Z literal is split in two because a hex escape takes every hex digit that follows, so
// "\x1a1202" would be one escape. In the broken bytes 81 and FF each become U+001A, and 95 5C
// still decodes to 表, so the damage does not spread. The garbage needs an explicit length because
// it begins with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseTable,
    ::testing::Values(
        ParseCase{
            "one line, no break", Cp932(Yamada), RosterStatus::Loaded, 1, {QStringLiteral("1201:山田太郎")}},
        ParseCase{"empty lines at the end",
                  Cp932(Yamada + QStringLiteral("\r\n\r\n\r\n")),
                  RosterStatus::Loaded,
                  1,
                  {QStringLiteral("1201:山田太郎")}},
        ParseCase{"third line empty stops",
                  Cp932(QStringLiteral("1201,a,山田\r\n1202,b,佐藤\r\n\r\n1203,c,鈴木\r\n")),
                  RosterStatus::Loaded,
                  2,
                  {QStringLiteral("1201:山田"), QStringLiteral("1202:佐藤")}},
        ParseCase{"lone LF: an empty line is read on",
                  Cp932(QStringLiteral("1201,a,山田\n\n1203,c,鈴木\n")),
                  RosterStatus::Loaded,
                  2,
                  {QStringLiteral("1201:山田"), QStringLiteral("1203:鈴木")}},
        ParseCase{"Ctrl-Z ends the file",
                  Cp932(QStringLiteral("1201,a,山田\r\n\x1a"
                                       "1202,b,佐藤\r\n")),
                  RosterStatus::Loaded,
                  1,
                  {QStringLiteral("1201:山田")}},
        ParseCase{"heading line and lines without comma",
                  Cp932(QStringLiteral("番号,かな,氏名\r\nメモ\r\n1201,a,山田\r\n")),
                  RosterStatus::Loaded,
                  2,
                  {QStringLiteral("1201:山田")}},
        ParseCase{"first line with one comma",
                  Cp932(QStringLiteral("1201,山田\r\n1202,b,佐藤\r\n")),
                  RosterStatus::NotCsv,
                  0,
                  {}},
        ParseCase{"empty file", QByteArray(), RosterStatus::NotCsv, 0, {}},
        ParseCase{"binary garbage", QByteArray("\x00\x01\xff\xfe\x80\x81", 6), RosterStatus::NotCsv, 0, {}},
        ParseCase{"duplicate numbers: the first one counts",
                  Cp932(QStringLiteral("1201,a,山田\r\n1201,b,佐藤\r\n0123,c,鈴木\r\n")),
                  RosterStatus::Loaded,
                  3,
                  {QStringLiteral("1201:山田"), QStringLiteral("0123:鈴木")}},
        ParseCase{"UTF-8 with BOM",
                  QByteArray("\xEF\xBB\xBF") + QStringLiteral("1201,a,髙橋〜\r\n").toUtf8(),
                  RosterStatus::Loaded,
                  1,
                  {QStringLiteral("1201:髙橋〜")}},
        ParseCase{"UTF-8 without BOM",
                  QStringLiteral("1201,a,山田\n1202,b,佐藤").toUtf8(),
                  RosterStatus::Loaded,
                  2,
                  {QStringLiteral("1201:山田"), QStringLiteral("1202:佐藤")}},
        ParseCase{"broken Shift-JIS bytes keep the rest",
                  QByteArray("1201,a,\x81\xff\x95\x5c\r\n"),
                  RosterStatus::Loaded,
                  1,
                  {QStringLiteral("1201:\u001a\u001a表")}}),
    [](const auto &info) {
        // GoogleTest accepts only ASCII letters, digits and underscores here, and the names must
        // be unique within the suite, so two labels must still differ after the replacement:
        // "UTF-8 with BOM" becomes "UTF_8_with_BOM".
        std::string name = info.param.what;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A refused file together with what the load must report about it. An empty QString in text is
// still compared; only std::nullopt leaves the comparison out.
struct BadLineCase {
    const char *what;
    QByteArray bytes;
    std::optional<QString> text; // none: whatever the bytes decode to
    RosterFault fault;
};

class BadLineTable : public ::testing::TestWithParam<BadLineCase>
{};

TEST_P(BadLineTable, NamesTheFirstLineAndWhy)
{
    const BadLineCase &c = GetParam();
    const RosterLoad load = ParseRoster(c.bytes);
    // Fatal, because badLine is only worth comparing once the file has been refused.
    ASSERT_EQ(load.status, RosterStatus::NotCsv) << c.what;
    EXPECT_EQ(load.badLine.number, 1) << c.what;
    if (c.text)
        EXPECT_EQ(load.badLine.text, *c.text) << c.what;
    EXPECT_EQ(load.badLine.fault, c.fault) << c.what;
}

// Every case has fewer than two ASCII commas in its first line, and the fault tells them apart:
// tabs and full-width commas have faults of their own, and NoComma is for a line with neither. The
// UTF-16 case contains tabs yet must be NotText, so that check has to win over the one for tabs.
// The byte arrays with zeros carry their length, 8 and 12, since they would otherwise end at the
// first zero. The UTF-16 literal is in pieces so that a hex escape does not swallow a following 1,
// a or b.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLineTable,
    ::testing::Values(BadLineCase{"empty file", QByteArray(), QString(), RosterFault::EmptyFile},
                      BadLineCase{"empty first line", Cp932(QStringLiteral("\r\n1201,a,山田\r\n")), QString(),
                                  RosterFault::EmptyLine},
                      BadLineCase{"one comma", Cp932(QStringLiteral("1301,山田\r\n1302,b,佐藤\r\n")),
                                  QStringLiteral("1301,山田"), RosterFault::OneComma},
                      BadLineCase{"no comma, UTF-8 with BOM",
                                  QByteArray("\xEF\xBB\xBF")
                                      + QStringLiteral("名簿 髙橋\n1301,b,c\n").toUtf8(),
                                  QStringLiteral("名簿 髙橋"), RosterFault::NoComma},
                      BadLineCase{"tabs", Cp932(QStringLiteral("1301\tやまだ\t山田\r\n")),
                                  QStringLiteral("1301\tやまだ\t山田"), RosterFault::Tabs},
                      BadLineCase{"full-width commas", Cp932(QStringLiteral("1301，やまだ，山田\r\n")),
                                  QStringLiteral("1301，やまだ，山田"), RosterFault::FullWidthCommas},
                      BadLineCase{"a spreadsheet's own file", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8),
                                  QString::fromLatin1("PK\x03\x04\x14\x00\x06\x00", 8), RosterFault::NotText},
                      BadLineCase{"UTF-16 text, as a spreadsheet's Unicode text",
                                  QByteArray("\xFF\xFE"
                                             "1\x00"
                                             "\t\x00"
                                             "a\x00"
                                             "\t\x00"
                                             "b\x00",
                                             12),
                                  std::nullopt, RosterFault::NotText}),
    [](const auto &info) {
        // The same naming rule as for ParseTable: the apostrophe, comma, hyphen and spaces in
        // these labels all turn into underscores.
        std::string name = info.param.what;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(Roster, ATabSeparatedFixtureIsNamedWithItsFirstLine)
{
    // MILTOA_FIXTURES has to be a string literal, as it is joined to the file name at compile
    // time.
    const RosterLoad load = LoadRosterFile(QStringLiteral(MILTOA_FIXTURES "/roster-tabs.dat"));
    ASSERT_EQ(load.status, RosterStatus::NotCsv);
    EXPECT_EQ(load.badLine.number, 1);
    // The text is the decoded line with its tabs kept and without its line break.
    EXPECT_EQ(load.badLine.text, QStringLiteral("番号\tふりがな\t氏名"));
    EXPECT_EQ(load.badLine.fault, RosterFault::Tabs);
}

TEST(Roster, OffersTheListedGradesThenTheRosterFolders)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QDir::separator();
    // With no files in the folder the four fixed grades are offered all the same.
    EXPECT_EQ(OfferedGrades(folder),
              (QStringList{QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年"),
                           QStringLiteral("その他")}));
    // Created out of order on purpose. ２年 and その他 are already listed and must not appear twice;
    // ".dat" leaves an empty grade, and "memo.txt" and the upper-case "名簿.DAT" do not have the
    // expected ending.
    for (const char *name : {"６年.dat", "４年.dat", "２年.dat", "その他.dat", "特別支援.dat", "５年.dat",
                             ".dat", "memo.txt", "名簿.DAT", "１０年.dat"}) {
        QFile file(folder + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    // Windows refuses a line break in a name; where one is made, it is no grade.
    QFile broken(folder + QStringLiteral("a\nb.dat"));
    // The result is ignored because the open may fail, and the expected list is the same either
    // way.
    broken.open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("７年.dat")); // a folder is no roster
    // The fixed grades keep their order, then the numbered ones follow by value, so １０年 comes
    // after ６年 where a plain string comparison would put it first. Names without a number come
    // last.
    EXPECT_EQ(OfferedGrades(folder),
              (QStringList{QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年"),
                           QStringLiteral("その他"), QStringLiteral("４年"), QStringLiteral("５年"),
                           QStringLiteral("６年"), QStringLiteral("１０年"), QStringLiteral("特別支援")}));
    // A folder that does not exist is no error: the four fixed grades remain.
    EXPECT_EQ(OfferedGrades(folder + QStringLiteral("missing/")).size(), 4);
}

TEST(Roster, NumbersAndLookup)
{
    EXPECT_EQ(RosterNumberValue(QStringLiteral("0123")), 123);
    // Quotes are not stripped, so the field is not a number and gives 0, the same value as for an
    // empty field.
    EXPECT_EQ(RosterNumberValue(QStringLiteral("\"1201\"")), 0);
    // Eleven digits do not fit a 32-bit int; the result is 0, not a wrapped or clamped number.
    EXPECT_EQ(RosterNumberValue(QStringLiteral("99999999999")), 0);
    EXPECT_EQ(RosterNumberValue(QString()), 0);
    const std::vector<RosterEntry> entries = {{QStringLiteral("1201"), QStringLiteral("山田")},
                                              {QStringLiteral("0123"), QStringLiteral("鈴木")}};
    // The lookup compares values, not text: 123 finds the entry written "0123".
    EXPECT_EQ(LookupName(entries, 123), QStringLiteral("鈴木"));
    EXPECT_FALSE(LookupName(entries, 1202));
}

TEST(Roster, NumberFieldValue)
{
    EXPECT_EQ(NumberFieldValue(QStringLiteral("1203")), 1203);
    EXPECT_EQ(NumberFieldValue(QStringLiteral("0012")), 12);
    // Underscores before the digits are passed over, but one after or between digits makes the
    // whole field 0, as the next two checks show.
    EXPECT_EQ(NumberFieldValue(QStringLiteral("__12")), 12);
    EXPECT_EQ(NumberFieldValue(QStringLiteral("12__")), 0);
    EXPECT_EQ(NumberFieldValue(QStringLiteral("_1_2")), 0);
    EXPECT_EQ(NumberFieldValue(QStringLiteral("____")), 0);
}

TEST(Roster, FileNamesAndExistence)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QDir::separator();
    EXPECT_EQ(RosterFileName(folder, QStringLiteral("２年")), folder + QStringLiteral("２年.dat"));
    // An empty grade still gives a name, just the ending, unlike その他, which gives none.
    EXPECT_EQ(RosterFileName(folder, QString()), folder + QStringLiteral(".dat"));
    EXPECT_FALSE(RosterFileName(folder, QStringLiteral("その他")));
    // A folder with a roster's name must not count as a roster file, so existence of the path
    // alone is not enough.
    QDir(dir.path()).mkdir(QStringLiteral("１年.dat"));
    EXPECT_FALSE(RosterFileExists(folder + QStringLiteral("１年.dat")));
    QFile file(folder + QStringLiteral("３年.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(RosterFileExists(folder + QStringLiteral("３年.dat")));
}

TEST(Roster, FixtureFilesInBothEncodings)
{
    // Both fixtures must hold the same pupils, since one set of expectations serves both
    // encodings.
    for (const char *name : {"roster-cp932.dat", "roster-utf8.dat"}) {
        const RosterLoad load = LoadRosterFile(QStringLiteral(MILTOA_FIXTURES "/") + QLatin1String(name));
        ASSERT_EQ(load.status, RosterStatus::Loaded) << name;
        EXPECT_EQ(LookupName(load.entries, 1201), QStringLiteral("山田太郎")) << name;
        EXPECT_EQ(LookupName(load.entries, 1203), QStringLiteral("髙橋花子")) << name;
        EXPECT_FALSE(LookupName(load.entries, 1299)) << name; // after the empty line
    }
}

TEST(Roster, OnlyRegularFilesAreRostersAndFailuresSayWhy)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("１年.dat"));
    EXPECT_FALSE(RosterFileExists(missing));
    EXPECT_EQ(LoadRosterFile(missing).status, RosterStatus::ReadError);
    // The status says only that reading failed; problem tells a missing file from a path that is
    // something else.
    EXPECT_EQ(LoadRosterFile(missing).problem, RosterProblem::Missing);

    // The folder exists, so the answer is NotAFile and not Missing.
    EXPECT_FALSE(RosterFileExists(dir.path()));
    EXPECT_EQ(LoadRosterFile(dir.path()).problem, RosterProblem::NotAFile);

    // A pipe named like a roster: opening it would wait for a writer for ever.
    if (!HasFifos)
        GTEST_SKIP() << "no FIFO here";
    // Reached only where FIFOs exist. The skip leaves the test, so checks that hold on every
    // platform belong above it.
    const QString pipe = dir.filePath(QStringLiteral("２年.dat"));
    ASSERT_TRUE(MakeFifo(pipe));
    EXPECT_FALSE(RosterFileExists(pipe));
    // Nothing ever writes to this pipe, so a loader that opened it before checking its type would
    // hang here instead of failing an expectation.
    const RosterLoad fromPipe = LoadRosterFile(pipe);
    EXPECT_EQ(fromPipe.status, RosterStatus::ReadError);
    EXPECT_EQ(fromPipe.problem, RosterProblem::NotAFile);
}

// Memory must follow the distinct numbers, not the length of the file: 50 blocks of 10,000 lines
// all carry number 1201.
TEST(Roster, AHugeFileKeepsOnlyFindableEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line = Cp932(QStringLiteral("1201,やまだ,山田太郎,メモ\r\n"));
    QByteArray block;
    for (int i = 0; i < 10000; ++i)
        block += line;
    for (int i = 0; i < 50; ++i) // about 15 MB
        file.write(block);
    // Having no comma, this line is not counted, and it must not spoil the entries read before it.
    file.write(QByteArray(2'000'000, 'x')); // one very long line without a comma
    // Closing flushes what QFile still buffers; the loader opens the path on its own and could
    // otherwise see a shorter file.
    file.close();
    const RosterLoad load = LoadRosterFile(path);
    EXPECT_EQ(load.status, RosterStatus::Loaded);
    // 50 × 10,000 lines, each counted although it repeats the same number.
    EXPECT_EQ(load.count, 500'000);
    // A lookup by number returns the first match, so the 499,999 repeats could never be found and
    // are not kept.
    EXPECT_EQ(load.entries.size(), 1u);
}

} // namespace
