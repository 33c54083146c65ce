// The results folder's file calls made by a helper process: each gives what
// the same call on the files gives, errors included; the helpers of one
// user wait for each other's appends.

#include "app/DetachedRecordStorage.h"
#include "app/ProcessLock.h"
#include "rules/FileRecordStorage.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

TEST(DetachedRecordStorage, EachCallAnswersAsTheFilesDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DetachedRecordStorage files(dir.filePath(QStringLiteral("turn")));
    const QString folder = dir.filePath(QStringLiteral("結果"));
    const QString file = QDir(folder).filePath(QStringLiteral("反応時間.csv"));
    const QString lock = QDir(folder).filePath(QStringLiteral(".反応時間.csv.lock"));

    EXPECT_EQ(files.folderState(folder), ENOENT);
    EXPECT_EQ(files.makeFolder(folder), 0);
    EXPECT_EQ(files.folderState(folder), 0);
    EXPECT_EQ(files.createExclusive(lock), 0);
    EXPECT_EQ(files.createExclusive(lock), EEXIST);
    EXPECT_EQ(files.append(file, "ab"), 0);
    EXPECT_EQ(files.append(file, "cde"), 0);
    QByteArray bytes;
    EXPECT_EQ(files.read(file, 1, 3, bytes), 0);
    EXPECT_EQ(bytes, "bcd");
    qint64 size = 0;
    EXPECT_EQ(files.size(file, size), 0);
    EXPECT_EQ(size, 5);
    qint64 modified = 0;
    EXPECT_EQ(files.modifiedTime(file, modified), 0);
    EXPECT_LE(std::abs(modified - QDateTime::currentMSecsSinceEpoch()), 60000);
    qint64 room = -1, roomHere = -1;
    EXPECT_EQ(files.freeSpace(folder, room), 0);
    EXPECT_EQ(FileRecordStorage().freeSpace(folder, roomHere), 0);
    EXPECT_GT(room, 0);
    EXPECT_LE(std::abs(room - roomHere), qint64(1) << 26); // others write on this disk too
    EXPECT_EQ(files.freeSpace(folder + QStringLiteral("/無い"), room), ENOENT);
    EXPECT_EQ(files.replace(file, "new"), 0);
    EXPECT_EQ(files.rename(file, file + QStringLiteral(".old")), 0);
    EXPECT_EQ(files.read(file, 0, 10, bytes), ENOENT);
    EXPECT_EQ(files.read(file + QStringLiteral(".old"), 0, 10, bytes), 0);
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(files.remove(lock), 0);
    EXPECT_EQ(files.remove(lock), ENOENT);
    EXPECT_EQ(files.size(lock, size), ENOENT);
}

// A lock is alone or shared, and free again as soon as its holder gives it
// or its file is closed, which the system does for a process that ends
// however it ends: no lock of a killed copy is ever left to judge stale.
TEST(ProcessLock, AloneExcludesOthersAndEndsWithItsHolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lock"));
    using Kind = ProcessLock::Kind;
    const struct {
        Kind held, asked;
        bool taken;
    } cases[] = {
        {Kind::Alone, Kind::Alone, false},
        {Kind::Alone, Kind::Shared, false},
        {Kind::Shared, Kind::Alone, false},
        {Kind::Shared, Kind::Shared, true},
    };
    for (const auto &c : cases) {
        const QString label = QStringLiteral("held %1, asked %2").arg(int(c.held)).arg(int(c.asked));
        ProcessLock asking(path);
        {
            ProcessLock holder(path);
            ASSERT_TRUE(holder.tryTake(c.held)) << qPrintable(label);
            EXPECT_EQ(asking.tryTake(c.asked), c.taken) << qPrintable(label);
            asking.give();
            holder.give();
            EXPECT_TRUE(asking.tryTake(c.asked)) << qPrintable(label);
            asking.give();
            ASSERT_TRUE(holder.tryTake(c.held)) << qPrintable(label);
        }
        EXPECT_TRUE(asking.tryTake(Kind::Alone)) << qPrintable(label); // its file closed
    }
    ProcessLock nowhere(dir.filePath(QStringLiteral("gone/lock")));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.tryTake(Kind::Shared));
#ifndef Q_OS_WIN
    // A process that takes the lock and is killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ProcessLock held(path);
        const char taken = held.tryTake(Kind::Alone) ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &taken, 1);
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(holder, 0);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(taken, 'y');
    ProcessLock later(path);
    EXPECT_FALSE(later.tryTake(Kind::Shared));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(later.tryTake(Kind::Alone));
#endif
}

// The helper's turn is a flock and its hang a FIFO, which Windows lacks
// (there the calls take turns with LockFileEx on the delivery's thread).
#ifndef Q_OS_WIN
// A later copy's helper waits while an earlier one appends (as a copy that
// ended during a hang may still append when the share answers); a call that
// hangs otherwise holds no one else.
TEST(DetachedRecordStorage, AnotherHelpersAppendIsWaitedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString turn = dir.filePath(QStringLiteral("turn"));
    // A FIFO with no writer: appending to it waits until one opens it.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    DetachedRecordStorage earlier(turn);
    DetachedRecordStorage later(turn);
    std::future<int> hanging = std::async(std::launch::async, [&] { return earlier.append(fifo, "x"); });
    // Should the test stop early, the append is let go before it is waited for.
    const auto letGo = qScopeGuard([&fifo] {
        if (const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            reader >= 0)
            ::close(reader);
    });
    // The earlier helper is in its append (opening the FIFO) once it holds
    // the turn alone.
    {
        ProcessLock probe(turn);
        QDeadlineTimer deadline(30000);
        while (probe.tryTake(ProcessLock::Kind::Shared) && !deadline.hasExpired()) {
            probe.give();
            QThread::msleep(10);
        }
        ASSERT_FALSE(deadline.hasExpired());
    }
    std::future<int> waiting = std::async(std::launch::async, [&] { return later.folderState(dir.path()); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 1);
    ::close(reader);
    EXPECT_EQ(hanging.get(), EINVAL); // a FIFO takes no fsync
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);
}
#endif
