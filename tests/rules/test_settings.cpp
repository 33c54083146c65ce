// The settings file: reading the roster folder, and writing it back without
// disturbing anything else in the file, in code page 932 or UTF-8.

#include "rules/IniFile.h"
#include "rules/Session.h"
#include "rules/SessionSettings.h"
#include "rules/SettingsLocation.h"
#include "rules/SettingsStorage.h"
#include "rules/TextCodec.h"
#include "rules/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>

#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "SystemFaults.h"

#include <gtest/gtest.h>

namespace {

// The key mixes kanji with ASCII, so its bytes differ between code page 932 and UTF-8, and a
// lookup succeeds only if the file was decoded with the right one.
const QString Section = QStringLiteral("Directory");
const QString Key = QStringLiteral("名簿Dir");

// The result of EncodeText is dereferenced unchecked, so text passed here must consist of
// characters code page 932 can hold. Characters such as 〜 need the UTF-8 route.
QByteArray Cp932(const QString &text)
{
    return *EncodeText(text, TextEncoding::Cp932);
}

// A folder as the program holds it on this system.
QString Native(const char *folder)
{
    // Changes nothing where the separator is a slash and gives backslashes on Windows, so one
    // literal serves as the expected value on both.
    return QDir::toNativeSeparators(QString::fromUtf8(folder));
}

QString Read(const QByteArray &file)
{
    return ReadIniValue(file, Section, Key).value_or(QStringLiteral("<none>"));
}

TEST(IniRead, FindsTheEntryInEitherEncoding)
{
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/home/先生/名簿表/\r\n"))),
              QStringLiteral("/home/先生/名簿表/"));
    // This file also ends its lines with a bare LF and holds 〜, which has no place in code page
    // 932, so the value survives only if the BOM selects UTF-8.
    EXPECT_EQ(
        Read(QByteArray(Utf8Bom().data(), 3) + QStringLiteral("[Directory]\n名簿Dir=/home/〜/\n").toUtf8()),
        QStringLiteral("/home/〜/"));
    // Section and key names in another case, blanks around them, quotes.
    EXPECT_EQ(Read(Cp932(QStringLiteral("; note\r\n[ directory ]\r\n 名簿DIR = \" /x/ \" \r\n"))),
              QStringLiteral(" /x/ "));
}

// A key counts only inside its own section: the search ends at the next header, so the same key
// under [X] is not found. A key with nothing after the equals sign is found, with an empty value.
TEST(IniRead, MissingAndEmptyEntries)
{
    EXPECT_EQ(Read({}), QStringLiteral("<none>"));
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Other]\r\n名簿Dir=/a/\r\n"))), QStringLiteral("<none>"));
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Directory]\r\nOther=/a/\r\n[X]\r\n名簿Dir=/b/\r\n"))),
              QStringLiteral("<none>"));
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=\r\n"))), QString());
    EXPECT_EQ(Read(QByteArray("\x00\xff\xfe[Directory\x81", 10)), QStringLiteral("<none>"));
}

TEST(IniRead, CutsLongValuesTo2047BytesNeverInsideACharacter)
{
    // The limit counts encoded bytes, not characters. At one byte each, 3000 letters are cut to
    // 2047 characters; the file has no final line end, so the value runs to the end of the data.
    const QString ascii(3000, u'a');
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=") + ascii)).size(), 2047);
    // Two bytes a character: 1023 characters fit, the 1024th would split.
    const QString wide(1500, u'表');
    // 1023 characters take 2046 bytes. The one byte left over would be half a character, so it
    // stays unused.
    EXPECT_EQ(Read(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=") + wide)), QString(1023, u'表'));
}

TEST(IniWrite, ReplacesOnlyTheValueAndKeepsEveryOtherByte)
{
    // In code page 932 both 表 and ソ end in the byte 0x5C, the backslash, and the last line is not
    // valid text at all. Neither may be changed by a write that concerns another line.
    const QByteArray before = Cp932(QStringLiteral("; 先生のメモ\r\n[Other]\r\nA = 1\r\n\r\n[Directory]\r\n"
                                                   "Keep=表\r\n名簿Dir=/old/\r\nAfter=ソ\r\n[Last]\r\nB=2"))
        + QByteArray("\r\n\x81\xff broken\r\n");
    const auto after = WriteIniValue(before, Section, Key, QStringLiteral("/新しい/名簿/"));
    ASSERT_TRUE(after);
    // The expected file is built from a copy of the old one with a single replacement, so a change
    // to a line end, comment, blank line or broken byte elsewhere fails the comparison.
    EXPECT_EQ(*after,
              QByteArray(before).replace(Cp932(QStringLiteral("名簿Dir=/old/")),
                                         Cp932(QStringLiteral("名簿Dir=/新しい/名簿/"))));
    EXPECT_EQ(Read(*after), QStringLiteral("/新しい/名簿/"));
}

TEST(IniWrite, CreatesTheSectionOrKeyWhenMissing)
{
    // With no file to take a style from, the result has CRLF line ends and no BOM.
    const auto fresh = WriteIniValue({}, Section, Key, QStringLiteral("/a/"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/a/\r\n")));

    // The last line has no line end and must get one first, or the new header would be glued to
    // "A=1". The added lines use LF because the file does.
    const auto appended = WriteIniValue("[Other]\nA=1", Section, Key, QStringLiteral("/a/"));
    ASSERT_TRUE(appended);
    EXPECT_EQ(*appended, Cp932(QStringLiteral("[Other]\nA=1\n[Directory]\n名簿Dir=/a/\n")));

    // The new key goes after the section's last entry, before the blank line that sets off [Z].
    // Added after that header, it would belong to the wrong section.
    const auto inserted
        = WriteIniValue("[Directory]\r\nA=1\r\n\r\n[Z]\r\n", Section, Key, QStringLiteral("/a/"));
    ASSERT_TRUE(inserted);
    EXPECT_EQ(*inserted, Cp932(QStringLiteral("[Directory]\r\nA=1\r\n名簿Dir=/a/\r\n\r\n[Z]\r\n")));
}

// Both 〜 and − in the value are outside code page 932. The encoding applies to the file as a
// whole, so the untouched entry メモ=表 has to be converted too and must read the same afterwards.
TEST(IniWrite, AValueCodePage932CannotHoldTurnsTheFileIntoUtf8)
{
    const QByteArray before = Cp932(QStringLiteral("[Other]\r\nメモ=表\r\n[Directory]\r\n名簿Dir=/old/\r\n"));
    const QString value = QStringLiteral("/home/ユーザー/〜名簿−2024/");
    const auto after = WriteIniValue(before, Section, Key, value);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->startsWith(Utf8Bom()));
    EXPECT_EQ(DecodeText(*after, TextEncoding::Utf8Bom).text,
              QStringLiteral("[Other]\r\nメモ=表\r\n[Directory]\r\n名簿Dir=/home/ユーザー/〜名簿−2024/\r\n"));
    EXPECT_EQ(Read(*after), value);
}

// A refusal is an empty optional, which leaves the caller nothing to write. A line break in the
// value would split the entry into two lines. Broken bytes matter only when the file must change
// its encoding; when the value fits code page 932 they are carried over as they are.
TEST(IniWrite, RefusesWhatItCannotStoreWithoutLoss)
{
    EXPECT_FALSE(WriteIniValue("[Directory]\r\n", Section, Key, QStringLiteral("/a\nb/")));
    // A broken byte in the file cannot be carried over into UTF-8.
    EXPECT_FALSE(WriteIniValue(QByteArray("[X]\r\nA=\x81\xff\r\n"), Section, Key, QStringLiteral("/〜/")));
}

TEST(IniWrite, OnlyTheFirstBomIsTheFiles)
{
    // Further BOM characters belong to the text: this header is no section.
    const QByteArray file
        = QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Directory]\n") + QStringLiteral("名簿Dir=/x/\n").toUtf8();
    // After the first BOM is taken off, the line starts with the second one instead of a bracket,
    // so the key below it belongs to no section.
    EXPECT_EQ(Read(file), QStringLiteral("<none>"));
    const auto written = WriteIniValue(file, Section, Key, QStringLiteral("/y/"));
    ASSERT_TRUE(written);
    EXPECT_EQ(Read(*written), QStringLiteral("/y/"));
    // As no section was recognised, a new one is added at the end, and the old bytes, both BOMs
    // included, remain as the start of the result.
    EXPECT_TRUE(written->startsWith(file));
}

// Reading drops blanks around a value and one pair of quotes around it. Values that begin or end
// with these characters must therefore be written in a form that gives them back, the third one
// with its own quotes.
TEST(IniWrite, BlanksAroundAValueSurviveTheRoundTrip)
{
    for (const QString value :
         {QStringLiteral(" /lead"), QStringLiteral("/trail/ "), QStringLiteral("\"/q/\"")}) {
        const auto file = WriteIniValue({}, Section, Key, value);
        ASSERT_TRUE(file);
        EXPECT_EQ(Read(*file), value);
    }
}

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary folder,
// which is removed along with the fixture.
class SettingsFile : public ::testing::Test
{
protected:
    // Only names the file. It does not exist until a test writes or saves it, which is how the
    // first start is played through.
    QString path() const { return dir.filePath(QStringLiteral("miltoa.ini")); }
    // Replaces the whole content. The file is closed when f goes out of scope, so the bytes are on
    // hand for the next call. A failed assertion leaves only this helper, not the test that called
    // it.
    void write(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps a file that cannot be opened from passing for an empty one.
    QByteArray read() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

TEST_F(SettingsFile, FirstStartUsesTheProgramFolderAndWritesIt)
{
    const QString programDir = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    EXPECT_EQ(LoadRosterDir(path(), programDir), programDir);
    ASSERT_TRUE(SaveRosterDir(path(), programDir));
    // The fallback differs from the first one, so programDir can only have come from the saved
    // file.
    EXPECT_EQ(LoadRosterDir(path(), QStringLiteral("/elsewhere/")), programDir);
}

// A missing final separator is added and an existing one is not doubled. The name ends in 表, whose
// last byte in code page 932 is a backslash, so a check on the raw bytes would take the separator
// as already there.
TEST_F(SettingsFile, StoredValuesGainTheirFinalSeparator)
{
    write(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/名簿表\r\n")));
    EXPECT_EQ(LoadRosterDir(path(), QStringLiteral("/d/")), Native("/名簿表/"));
    write(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/x/\r\n")));
    EXPECT_EQ(LoadRosterDir(path(), QStringLiteral("/d/")), Native("/x/"));
}

// An empty or blank value would make the roster folder "/" and put the
// results into "/結果": it counts as no value.
TEST_F(SettingsFile, ABlankFolderIsNoFolder)
{
    for (const char *value : {"", "  ", "\"\""}) {
        SCOPED_TRACE(value);
        // The marker %1 stands twice and arg() fills both places, so the two entries get the same
        // value.
        write(
            QStringLiteral("[Directory]\r\n名簿Dir=%1\r\n結果Dir=%1\r\n").arg(QLatin1String(value)).toUtf8());
        EXPECT_EQ(LoadRosterDir(path(), QStringLiteral("/d/")), Native("/d/"));
        EXPECT_EQ(LoadResultsDir(path()), QString());
    }
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenFailsSilently)
{
    // A path below a plain file: no program, root included, can write there.
    write("not a folder");
    const QString below = path() + QStringLiteral("/miltoa.ini");
    EXPECT_FALSE(SaveRosterDir(below, QStringLiteral("/new/")));
    EXPECT_EQ(read(), QByteArray("not a folder"));
    // What follows rests on permission bits, so it runs only if ModesHold() says so.
    if (ModesHold()) {
        write(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/old/\r\n")));
        QFile::setPermissions(path(), QFile::ReadOwner);
        // The folder is locked as well as the file: with a writable folder, a read-only file could
        // still be replaced by a new one under its name.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(SaveRosterDir(path(), QStringLiteral("/new/")));
        // The folder needs its write permission back, or the temporary folder could not be emptied
        // and removed at the end.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(read(), Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/old/\r\n")));
    }
}

// Loading falls back to the default as if there were no file, while saving must report failure, as
// a file cannot take the place of the folder.
TEST_F(SettingsFile, AFolderInPlaceOfTheFileIsNoFile)
{
    QDir(dir.path()).mkdir(QStringLiteral("miltoa.ini"));
    EXPECT_EQ(LoadRosterDir(path(), QStringLiteral("/d/")), Native("/d/"));
    EXPECT_FALSE(SaveRosterDir(path(), QStringLiteral("/new/")));
}

// Storage whose reading fails, as a disk or network error would make it.
class UnreadableStorage : public SettingsStorage
{
public:
    // An empty optional means the read failed. That is not the same as a missing file, with which
    // a first save succeeds.
    std::optional<QByteArray> readWhole(const QString &) override { return std::nullopt; }
    bool replace(const QString &path, const QByteArray &bytes) override
    {
        // Counts the attempt and then really writes, so an unwanted save would show in both the
        // counter and the file.
        ++writes;
        return files.replace(path, bytes);
    }
    FileSettingsStorage files;
    int writes = 0;
};

// If a failed read were taken for an empty file, the save would write a file holding only the
// roster entry, and the [Other] section would be lost.
TEST_F(SettingsFile, AFailedReadWritesNothing)
{
    const QByteArray old = Cp932(QStringLiteral("[Other]\r\nkey=1\r\n[Directory]\r\n名簿Dir=/old/\r\n"));
    write(old);
    UnreadableStorage storage;
    EXPECT_FALSE(SaveRosterDir(path(), QStringLiteral("/new/"), storage));
    EXPECT_EQ(storage.writes, 0);
    EXPECT_EQ(read(), old);
}

TEST_F(SettingsFile, AFullDiskLeavesTheOldFileWhole)
{
    const QByteArray old = Cp932(QStringLiteral("[Other]\r\nkey=1\r\n[Directory]\r\n名簿Dir=/old/\r\n"));
    write(old);
    if (!FileSizeLimit::Works)
        GTEST_SKIP() << "no limit on the size of a file here";
    {
        // The limit is meant to hold only inside this block. The new content is longer than 16
        // bytes, so the write cannot finish.
        const FileSizeLimit full(16);
        EXPECT_FALSE(SaveRosterDir(path(), QStringLiteral("/a/much/longer/roster/folder/than/before/")));
    }
    EXPECT_EQ(read(), old);
    // Nothing else may remain in the folder, such as a partly written file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("miltoa.ini")});
}

// A failed save names the file and carries the system's reason, for the
// window to tell the teacher.
TEST_F(SettingsFile, AFailedSaveSaysWhichFileAndWhy)
{
    // SaveSettings returns an error if it failed and nothing if it succeeded, the reverse of the
    // bool from SaveRosterDir. That is why success is checked with EXPECT_FALSE at the end of this
    // test.
    Session session;
    session.rosterDir = QStringLiteral("/a/much/longer/roster/folder/than/before/");
    session.resultsDir = QStringLiteral("/共有/結果/");
    write(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/old/\r\n")));
    if (FileSizeLimit::Works) {
        const FileSizeLimit full(16);
        const auto error = SaveSettings(session, {path(), {}, {}});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path, QDir::toNativeSeparators(path()));
        // EFBIG is the system's code for a file grown past the size limit, so the reason reaches
        // the caller unchanged.
        EXPECT_EQ(error->osError, EFBIG);
    }
    write("not a folder");
    const QString below = path() + QStringLiteral("/miltoa.ini");
    const auto error = SaveSettings(session, {below, {}, {}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, QDir::toNativeSeparators(below));
    // Windows finds no such path, which the teacher is told alike.
    EXPECT_TRUE(error->osError == ENOTDIR || error->osError == ENOENT) << error->osError;
    // The same session saves without error to a new file in a writable folder, so the failures
    // above came from the paths and the limit, not from the values.
    EXPECT_FALSE(SaveSettings(session, {dir.filePath(QStringLiteral("new.ini")), {}, {}}));
}

// A copy beside itself may be one that several computers run from a share:
// each keeps its data in a folder of its own there.
TEST(SettingsLocation, BesideAPortableCopyForEachComputerElseInTheUsersConfiguration)
{
    // For a portable copy only the program's path and the host name count. The configuration,
    // documents and data folders are passed as well, yet none of them may show up in the result.
    const SettingsLocation portable
        = ChooseSettingsLocation(QStringLiteral("/home/t/miltoa/miltoa"), true,
                                 QStringLiteral("/home/t/.config"), QStringLiteral("/home/t/ドキュメント"),
                                 QStringLiteral("/home/t/.local/share"), QStringLiteral("PC-07"));
    EXPECT_EQ(portable.iniPath, QStringLiteral("/home/t/miltoa/miltoa.ini"));
    EXPECT_EQ(portable.defaultRosterDir, Native("/home/t/miltoa/"));
    EXPECT_EQ(portable.dataDir, Native("/home/t/miltoa/miltoa-data/PC-07/"));
    // The former data folder is the one directly beside the program, without the level for each
    // computer.
    EXPECT_EQ(portable.formerDataDir, Native("/home/t/miltoa/miltoa-data/"));
    const SettingsLocation installed
        = ChooseSettingsLocation(QStringLiteral("/usr/bin/miltoa"), false, QStringLiteral("/home/t/.config"),
                                 QStringLiteral("/home/t/ドキュメント"),
                                 QStringLiteral("/home/t/.local/share"), QStringLiteral("PC-07"));
    EXPECT_EQ(installed.iniPath, QStringLiteral("/home/t/.config/miltoa/miltoa.ini"));
    EXPECT_EQ(installed.defaultRosterDir, Native("/home/t/ドキュメント/"));
    EXPECT_EQ(installed.dataDir, Native("/home/t/.local/share/miltoa/"));
    // An installed copy has no former folder, and the host name plays no part in its paths.
    EXPECT_EQ(installed.formerDataDir, QString());
}

// Windows names its folders with a drive letter, and a copy on a school
// share by the share's name; the folders are held with backslashes there.
TEST(SettingsLocation, OnWindowsInTheRoamingAndLocalFoldersOrBesideACopyOnAShare)
{
    const SettingsLocation installed = ChooseSettingsLocation(
        QStringLiteral("C:/Program Files/miltoa/miltoa.exe"), false,
        QStringLiteral("C:/Users/t/AppData/Roaming"), QStringLiteral("C:/Users/t/Documents"),
        QStringLiteral("C:/Users/t/AppData/Local"), QStringLiteral("PC-07"));
    // The ini path is converted before comparing because it is held with forward slashes, unlike
    // the folders, which are already native.
    EXPECT_EQ(QDir::toNativeSeparators(installed.iniPath),
              Native("C:/Users/t/AppData/Roaming/miltoa/miltoa.ini"));
    EXPECT_EQ(installed.defaultRosterDir, Native("C:/Users/t/Documents/"));
    EXPECT_EQ(installed.dataDir, Native("C:/Users/t/AppData/Local/miltoa/"));
    // The empty arguments show that a portable copy needs none of the user's folders. The ini
    // takes the program's name with .exe replaced.
    const SettingsLocation portable = ChooseSettingsLocation(QStringLiteral("//server/ミルトア/miltoa.exe"),
                                                             true, {}, {}, {}, QStringLiteral("PC-07"));
    EXPECT_EQ(QDir::toNativeSeparators(portable.iniPath), Native("//server/ミルトア/miltoa.ini"));
    EXPECT_EQ(portable.defaultRosterDir, Native("//server/ミルトア/"));
    EXPECT_EQ(portable.dataDir, Native("//server/ミルトア/miltoa-data/PC-07/"));
}

// The folders an installed copy uses; a folder this user may not write is
// no place for a copy's settings (on Windows, where Qt reads only the
// read-only attribute, a file made there says it).
TEST(SettingsLocation, TheUsersFoldersAndAFolderThatMayBeWritten)
{
    const UserFolders user = TheUserFolders();
    EXPECT_TRUE(QDir::isAbsolutePath(user.config)) << user.config.toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(user.data)) << user.data.toStdString();
    if (QSysInfo::productType() == u"windows") {
        // The variable holds backslashes while user.config is held with forward slashes, so it is
        // converted before comparing.
        EXPECT_EQ(user.config, QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")));
        EXPECT_EQ(user.data, QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(FolderWritable(dir.path()));
    // The check must leave nothing behind, not even a hidden file, because it may run on the
    // folder that holds the program.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_FALSE(FolderWritable(dir.filePath(QStringLiteral("ない"))));
}

// The host name comes from outside: whatever it holds, the computer's folder
// is one name inside the data folder that every system takes.
TEST(SettingsLocation, TheComputersFolderIsOneSafeNameWhateverTheHostName)
{
    // Separators, control characters and others Windows forbids become underscores, as do a
    // leading dot and a dot or blank at the end: "../../etc" gives "_._.._etc". Windows device
    // names get an underscore in front, whatever their case and even before an extension, so
    // "lpt1.local" changes but "COM10" and "CONSOLE" do not. An empty name becomes "computer", and
    // a long one is cut to 64 characters.
    const struct {
        QString host, folder;
    } cases[] = {
        {QStringLiteral("PC-07"), QStringLiteral("PC-07")},
        {QStringLiteral("pc07.school.local"), QStringLiteral("pc07.school.local")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral("../../etc"), QStringLiteral("_._.._etc")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("pc\n07\t"), QStringLiteral("pc_07_")},
        {QStringLiteral("pc. "), QStringLiteral("pc__")},
        {QStringLiteral("CON"), QStringLiteral("_CON")},
        {QStringLiteral("lpt1.local"), QStringLiteral("_lpt1.local")},
        {QStringLiteral("CONSOLE"), QStringLiteral("CONSOLE")},
        {QStringLiteral("nul"), QStringLiteral("_nul")},
        {QStringLiteral("com9"), QStringLiteral("_com9")},
        {QStringLiteral("COM10"), QStringLiteral("COM10")},
        {QStringLiteral("LPTx"), QStringLiteral("LPTx")},
        {QString(), QStringLiteral("computer")},
        {QString(300, u'x'), QString(64, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        EXPECT_EQ(ComputerFolderName(c.host), c.folder);
        const SettingsLocation portable
            = ChooseSettingsLocation(QStringLiteral("/share/miltoa/miltoa"), true, {}, {}, {}, c.host);
        // Going up one level must lead to miltoa-data, which proves the name is exactly one folder
        // deep. Had ".." been kept, the result would be "/share".
        EXPECT_EQ(QDir::cleanPath(portable.dataDir + QStringLiteral("/..")),
                  QStringLiteral("/share/miltoa/miltoa-data"));
    }
}

// Neither config nor the miltoa folder in it exists yet, so saving has to create both levels
// before the file.
TEST_F(SettingsFile, AFirstSaveMakesTheConfigurationFolder)
{
    const QString ini = dir.filePath(QStringLiteral("config/miltoa/miltoa.ini"));
    ASSERT_TRUE(SaveRosterDir(ini, QStringLiteral("/名簿/")));
    EXPECT_EQ(LoadRosterDir(ini, QStringLiteral("/d/")), Native("/名簿/"));
}

TEST_F(SettingsFile, AChosenResultsFolderIsKeptBesideTheRosterFolder)
{
    write(Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/名簿/\r\n")));
    FileSettingsStorage files;
    // None chosen: the file stays as it was.
    ASSERT_TRUE(SaveDirectories(path(), QStringLiteral("/名簿/"), QString(), files));
    // An unchanged roster folder and no results folder leave the file the same byte for byte; no
    // empty 結果Dir entry is added.
    EXPECT_EQ(read(), Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/名簿/\r\n")));
    EXPECT_EQ(LoadResultsDir(path()), QString());
    ASSERT_TRUE(SaveDirectories(path(), QStringLiteral("/名簿/"), QStringLiteral("/共有/結果/"), files));
    // The new entry follows the roster entry in the same section, which keeps its line as it was.
    EXPECT_EQ(read(), Cp932(QStringLiteral("[Directory]\r\n名簿Dir=/名簿/\r\n結果Dir=/共有/結果/\r\n")));
    EXPECT_EQ(LoadResultsDir(path()), Native("/共有/結果/"));
}

} // namespace
