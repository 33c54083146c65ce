// The files' real storage on this system's disk (the same calls serve a
// share), and Windows' error codes as the errno values the messages know.

#include "rules/ErrorNumbers.h"
#include "rules/FileRecordStorage.h"
#include "rules/WindowsErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// Runs the record storage against real files in a temporary folder and checks the error table
// beside it. The storage calls return 0 or an errno value, and hand back sizes, bytes and times
// through reference arguments. GoogleTest builds a fresh fixture for each test, so no file
// outlives the test that made it. Steps that later checks depend on use ASSERT, which ends the
// test at once; the others use EXPECT and let it go on. The table at the end needs no disk: it
// passes Windows codes as plain numbers, so it can run on any system.
class Storage : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QByteArray contents(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir m_dir;
    FileRecordStorage files;
};

// Japanese names, since the records' files carry them.
TEST_F(Storage, AppendsBytesAsTheyAreUnderAJapaneseName)
{
    const QString file = path(QStringLiteral("反応時間_光.csv"));
    // The file does not exist yet, so this append has to create it.
    ASSERT_EQ(files.append(file, "a,1\r\nb\n"), 0);
    ASSERT_EQ(files.append(file, "c\n"), 0);
    EXPECT_EQ(contents(QStringLiteral("反応時間_光.csv")), QByteArray("a,1\r\nb\nc\n"));
    qint64 size = 0;
    ASSERT_EQ(files.size(file, size), 0);
    // 7 bytes from the first append plus 2 from the second; a translated line end would change the
    // sum.
    EXPECT_EQ(size, 9);
    QByteArray part;
    // Offset 2 skips "a,", and the next four bytes are '1', '\r', '\n' and 'b'.
    ASSERT_EQ(files.read(file, 2, 4, part), 0);
    EXPECT_EQ(part, QByteArray("1\r\nb"));
    ASSERT_EQ(files.read(file, 7, 100, part), 0);
    EXPECT_EQ(part, QByteArray("c\n"));
    // Starting past the end is no error: the call returns 0 and must also clear the bytes left in
    // the buffer by the read before.
    ASSERT_EQ(files.read(file, 20, 100, part), 0);
    EXPECT_EQ(part, QByteArray());
}

TEST_F(Storage, ReplacesAndRenamesOverAFileThatIsThere)
{
    const QString file = path(QStringLiteral("delivered"));
    ASSERT_EQ(files.replace(file, "1\n"), 0);
    ASSERT_EQ(files.replace(file, "22\n"), 0);
    EXPECT_EQ(contents(QStringLiteral("delivered")), QByteArray("22\n"));
    // No file with the suffix ".new" may stay beside the target once a replace has succeeded.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".new")));
    const QString other = path(QStringLiteral("その他"));
    ASSERT_EQ(files.append(other, "x"), 0);
    // The target still holds "22\n" here, so the rename has to overwrite it.
    ASSERT_EQ(files.rename(other, file), 0);
    EXPECT_EQ(contents(QStringLiteral("delivered")), QByteArray("x"));
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(Storage, MakesALockOnlyWhereNoneIs)
{
    const QString lock = path(QStringLiteral("反応時間_光.csv.lock"));
    ASSERT_EQ(files.createExclusive(lock), 0);
    EXPECT_EQ(files.createExclusive(lock), EEXIST);
    ASSERT_EQ(files.remove(lock), 0);
    EXPECT_EQ(files.remove(lock), ENOENT);
    // Removing the lock frees its name, so it can be taken again.
    EXPECT_EQ(files.createExclusive(lock), 0);
}

TEST_F(Storage, FoldersAndWhatIsMissing)
{
    const QString folder = path(QStringLiteral("結果"));
    EXPECT_EQ(files.folderState(folder), ENOENT);
    ASSERT_EQ(files.makeFolder(folder), 0);
    EXPECT_EQ(files.makeFolder(folder), EEXIST);
    EXPECT_EQ(files.folderState(folder), 0);
    EXPECT_EQ(files.folderState(folder + QDir::separator()), 0);
    // Only the last level is made: a missing parent gives ENOENT.
    EXPECT_EQ(files.makeFolder(path(QStringLiteral("ない/結果"))), ENOENT);
    const QString file = QDir(folder).filePath(QStringLiteral("runs.csv"));
    ASSERT_EQ(files.append(file, "x"), 0);
    // A plain file in a folder's place is told apart from nothing being there, which gives ENOENT.
    EXPECT_EQ(files.folderState(file), ENOTDIR);
    QByteArray bytes;
    qint64 number = 0;
    EXPECT_EQ(files.read(path(QStringLiteral("ない.csv")), 0, 10, bytes), ENOENT);
    EXPECT_EQ(files.size(path(QStringLiteral("ない.csv")), number), ENOENT);
    EXPECT_EQ(files.modifiedTime(path(QStringLiteral("ない.csv")), number), ENOENT);
    // Append creates a missing file but not a missing folder.
    EXPECT_EQ(files.append(path(QStringLiteral("ない/runs.csv")), "x"), ENOENT);
}

TEST_F(Storage, TellsTheTimeOfTheLastChangeAndTheRoomLeft)
{
    const QString file = path(QStringLiteral("runs.csv"));
    ASSERT_EQ(files.append(file, "x"), 0);
    // An hour back, so that a time taken from the clock or from the file's creation could not
    // pass.
    const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    {
        QFile changed(file);
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_TRUE(changed.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
    }
    qint64 modified = 0;
    ASSERT_EQ(files.modifiedTime(file, modified), 0);
    EXPECT_EQ(modified, QFileInfo(file).lastModified().toMSecsSinceEpoch());
    // Two seconds of room, since some file systems store times that coarsely (FAT counts in steps
    // of 2 s).
    EXPECT_NEAR(double(modified), double(anHourAgo.toMSecsSinceEpoch()), 2000.0);
    qint64 room = 0;
    ASSERT_EQ(files.freeSpace(m_dir.path(), room), 0);
    EXPECT_GT(room, 0);
}

TEST_F(Storage, AReadOnlyFileIsNotWritten)
{
    const QString file = path(QStringLiteral("runs.csv"));
    ASSERT_EQ(files.append(file, "x"), 0);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    QFile probe(file);
    // Root ignores the permission bits, so a real open decides whether the check means anything
    // for this user.
    if (probe.open(QIODevice::Append))
        GTEST_SKIP() << "this user writes into read-only files (root)";
    EXPECT_EQ(files.append(file, "y"), EACCES);
    EXPECT_EQ(contents(QStringLiteral("runs.csv")), QByteArray("x"));
    // Windows does not delete a read-only file, so write permission returns before the temporary
    // folder is cleared away.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

struct WindowsCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    quint32 code;
    int errnoValue;
};

class WindowsErrorTable : public ::testing::TestWithParam<WindowsCase>
{};

TEST_P(WindowsErrorTable, IsTheErrnoValueTheMessagesWord)
{
    EXPECT_EQ(ErrnoFromWindowsError(GetParam().code), GetParam().errnoValue);
}

// Several codes may share one errno value: 2 and 3 both give ENOENT, 112 and 39 both ENOSPC. A
// code without a mapping, here 0xdead, falls back to EIO and not to 0, which would read as
// success.
INSTANTIATE_TEST_SUITE_P(
    Codes, WindowsErrorTable,
    ::testing::Values(WindowsCase{"success", 0, 0}, WindowsCase{"file_not_found", 2, ENOENT},
                      WindowsCase{"path_not_found", 3, ENOENT}, WindowsCase{"access_denied", 5, EACCES},
                      WindowsCase{"sharing_violation", 32, EACCES}, WindowsCase{"write_protect", 19, EROFS},
                      WindowsCase{"disk_full", 112, ENOSPC}, WindowsCase{"handle_disk_full", 39, ENOSPC},
                      WindowsCase{"quota", 1295, ErrorNumber::QuotaExceeded},
                      WindowsCase{"bad_netpath", 53, ErrorNumber::HostDown},
                      WindowsCase{"bad_net_name", 67, ErrorNumber::HostDown},
                      WindowsCase{"netname_deleted", 64, ErrorNumber::StaleHandle},
                      WindowsCase{"unexp_net_err", 59, EIO},
                      WindowsCase{"network_unreachable", 1231, ENETUNREACH},
                      WindowsCase{"sem_timeout", 121, ETIMEDOUT}, WindowsCase{"file_exists", 80, EEXIST},
                      WindowsCase{"already_exists", 183, EEXIST}, WindowsCase{"directory", 267, ENOTDIR},
                      WindowsCase{"unknown", 0xdead, EIO}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
