// The local journal and the delivery of runs to the results folder, with
// faults put in through the storage seam and, where the kernel allows, for
// real: every run reaches the folder once the fault is gone, none twice,
// the teacher is told once per run of failures, and the window thread
// never waits for the folder.

#include "rules/ErrorNumbers.h"
#include "rules/FileRecordStorage.h"
#include "rules/ResultsReader.h"
#include "rules/RunDelivery.h"
#include "rules/RunJournal.h"
#include "rules/RunRecord.h"
#include "rules/TextCodec.h"

#include "FaultyRecordStorage.h"
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "SystemFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <set>

namespace {

class Delivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(share()));
        ASSERT_FALSE(journal.open());
        delivery = make();
        delivery->setFolder(results());
    }
    QString share() const { return dir.filePath(QStringLiteral("share")); }
    QString results() const { return dir.filePath(QStringLiteral("share/結果")); }
    QString data() const { return dir.filePath(QStringLiteral("data")); }
    std::unique_ptr<RunDelivery> make()
    {
        auto made = std::make_unique<RunDelivery>(journal, storage, QStringLiteral("PC-07"), 60000);
        QObject::connect(made.get(), &RunDelivery::statusChanged,
                         [this](const DeliveryStatus &status) { statuses.push_back(status); });
        return made;
    }
    // A run of the pupil named name, kept in the journal as the window keeps it.
    void record(const QString &name) { ASSERT_FALSE(journal.add(line(name))); }
    QByteArray line(const QString &name) const
    {
        const RunRecord run{QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                            {QStringLiteral("２年"), 1201, name},
                            {StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0},
                            QStringLiteral("PC-07"),
                            QStringLiteral("Ver 0.5"),
                            RunId()};
        return RunRecordLine(run).toUtf8();
    }
    // The pupils' names in the results folder, as the reader finds them.
    std::multiset<QString> delivered(int skippedLines = 0) const
    {
        const ResultsRead read = ReadResultsFolder(results());
        EXPECT_EQ(read.skippedLines, skippedLines);
        std::multiset<QString> names;
        for (const RecordedRun &run : read.runs)
            names.insert(run.name);
        return names;
    }
    QString fileName(const QString &suffix = {}) const
    {
        return QDir(results()).filePath(
            RunRecordFileName(QDate(2026, 12, 14), QStringLiteral("PC-07"), journal.installId() + suffix));
    }
    // The one journal that earlier versions kept beside a copy on a share
    // for every computer that ran it: the first runs were delivered, the
    // others wait.
    QString former() const { return dir.filePath(QStringLiteral("program-data")); }
    QString computer(const QString &name) const { return former() + u'/' + name; }
    void writeFormer(const QStringList &deliveredNames, const QStringList &waitingNames) const
    {
        QByteArray bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
        for (const QString &name : deliveredNames)
            bytes += line(name);
        const qint64 mark = bytes.size();
        for (const QString &name : waitingNames)
            bytes += line(name);
        ASSERT_TRUE(QDir().mkpath(former()));
        FileRecordStorage files;
        ASSERT_EQ(files.replace(former() + QStringLiteral("/runs.csv"), bytes), 0);
        ASSERT_EQ(files.replace(former() + QStringLiteral("/delivered"), QByteArray::number(mark) + '\n'), 0);
        ASSERT_EQ(files.replace(former() + QStringLiteral("/install-id"), "sh4red\n"), 0);
    }
    std::unique_ptr<RunDelivery> makeFor(const RunJournal &computerJournal, RecordStorage &share,
                                         const QString &name)
    {
        auto made = std::make_unique<RunDelivery>(computerJournal, share, name, 60000);
        QObject::connect(made.get(), &RunDelivery::statusChanged,
                         [this](const DeliveryStatus &status) { statuses.push_back(status); });
        return made;
    }
    int toldTimes() const
    {
        return int(std::count_if(statuses.begin(), statuses.end(),
                                 [](const DeliveryStatus &s) { return s.firstFailure; }));
    }

    QTemporaryDir dir;
    FaultyRecordStorage local;
    FaultyRecordStorage storage;
    RunJournal journal{dir.filePath(QStringLiteral("data")), local};
    std::vector<DeliveryStatus> statuses;
    std::unique_ptr<RunDelivery> delivery;
};

using Names = std::multiset<QString>;

TEST_F(Delivery, EveryRunReachesTheFolderOnceAndTheJournalKeepsACopy)
{
    record(QStringLiteral("山田"));
    record(QStringLiteral("=HYPERLINK(\"http://x\",\"x\")"));
    delivery->deliver();
    delivery->deliver();
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("=HYPERLINK(\"http://x\",\"x\")")}));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_FALSE(statuses.back().error);
    EXPECT_TRUE(QFile::exists(fileName()));
    // The local copy is a results file of its own that the reader reads.
    QFile copy(journal.journalPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseResultsFile(copy.readAll()).runs.size(), 2u);
    // The installation keeps its id from one start to the next.
    RunJournal again(data(), local);
    ASSERT_FALSE(again.open());
    EXPECT_EQ(again.installId(), journal.installId());
    EXPECT_EQ(journal.installId().size(), 6);
}

// A crash between the append and the journal's mark, or an append that
// reached the share although its reply was lost, delivers the run again:
// it is found in the file and not written twice.
TEST_F(Delivery, ARunDeliveredBeforeACrashOrALostReplyIsNotWrittenTwice)
{
    record(QStringLiteral("山田"));
    delivery->deliver();
    ASSERT_EQ(local.replace(data() + QStringLiteral("/delivered"), "0\n"), 0); // the mark never moved
    record(QStringLiteral("佐藤"));
    auto restarted = make();
    restarted->setFolder(results());
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("佐藤")}));

    // The share took the run, but the reply was lost.
    storage.setFaults({}, [](const QString &call, const QString &) { return call == u"append" ? EIO : 0; });
    record(QStringLiteral("鈴木"));
    restarted->deliver();
    EXPECT_EQ(statuses.back().pending, 1);
    storage.setFaults({});
    restarted->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
}

// Each fault, through the seam: the runs wait with the reason, the teacher
// is told once however often it is tried, and all arrive once it is gone.
TEST_F(Delivery, EveryFaultIsToldOnceAndNoRunIsLost)
{
    const struct {
        const char *what;
        QString call;
        int error;
    } faults[] = {
        {"no permission", QStringLiteral("createExclusive"), EACCES},
        {"disk full", QStringLiteral("append"), ENOSPC},
        {"network gone", QStringLiteral("read"), ENOTCONN},
        {"share not reachable", QStringLiteral("folderState"), ErrorNumber::HostDown},
    };
    Names names;
    int episodes = 0;
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.what);
        storage.setFaults(
            [&fault](const QString &call, const QString &) { return call == fault.call ? fault.error : 0; });
        for (int run = 0; run < 3; ++run) {
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(fault.what)).arg(run);
            record(name);
            names.insert(name);
            delivery->deliver();
            ASSERT_TRUE(statuses.back().error);
            EXPECT_EQ(statuses.back().error->osError, fault.error);
            EXPECT_TRUE(statuses.back().error->path.startsWith(QDir::toNativeSeparators(share())))
                << statuses.back().error->path.toStdString();
            EXPECT_EQ(statuses.back().pending, run + 1);
            EXPECT_EQ(statuses.back().folder, QDir::toNativeSeparators(results()));
        }
        EXPECT_EQ(toldTimes(), ++episodes);
        storage.setFaults({});
        delivery->deliver();
        EXPECT_FALSE(statuses.back().error);
        EXPECT_EQ(statuses.back().pending, 0);
        EXPECT_EQ(delivered(), names);
    }
}

// A local disk that is full: the run is said to be unkept and still goes to
// the results folder from memory, once, also after the folder failed.
TEST_F(Delivery, ARunTheJournalCannotKeepStillReachesTheFolder)
{
    record(QStringLiteral("山田"));
    local.setFaults([](const QString &call, const QString &) { return call == u"append" ? ENOSPC : 0; });
    storage.setFaults([](const QString &call, const QString &) { return call == u"append" ? ENOTCONN : 0; });
    for (const QString &name : {QStringLiteral("佐藤"), QStringLiteral("鈴木")}) {
        const QByteArray unkept = line(name);
        const auto error = journal.add(unkept);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->osError, ENOSPC);
        EXPECT_EQ(error->path, QDir::toNativeSeparators(journal.journalPath()));
        delivery->deliverUnkept(unkept);
    }
    EXPECT_EQ(statuses.back().pending, 3);
    storage.setFaults({});
    delivery->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    local.setFaults({});
    delivery->deliver();
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
}

// The journal deleted by hand: its mark lies past its end, and runs kept
// afterwards are delivered all the same.
TEST_F(Delivery, AJournalRemovedByHandBeginsAgain)
{
    record(QStringLiteral("山田"));
    record(QStringLiteral("佐藤"));
    delivery->deliver();
    ASSERT_TRUE(QFile::remove(journal.journalPath()));
    record(QStringLiteral("鈴木"));
    delivery->deliver();
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
}

// NFS through gvfs fails a write to a full disk with EIO: the folder's room
// tells a full disk from a share that is gone, whose statvfs fails or shows
// room; the run waits either way.
TEST_F(Delivery, AWriteFailingWithEioIsAFullDiskOnlyWhereNoRoomIsLeft)
{
    const struct {
        const char *what;
        qint64 room;
        int freeSpaceError;
        int told;
    } cases[] = {
        {"no room", 0, 0, ENOSPC},
        {"a few bytes", 4096, 0, ENOSPC},
        {"room", qint64(1) << 30, 0, EIO},
        {"statvfs fails too", 0, EIO, EIO},
    };
    Names names;
    for (const auto &fault : cases) {
        SCOPED_TRACE(fault.what);
        storage.room = fault.room;
        storage.setFaults([&fault](const QString &call, const QString &) {
            return call == u"append" ? EIO : call == u"freeSpace" ? fault.freeSpaceError : 0;
        });
        const QString name = QString::fromLatin1(fault.what);
        record(name);
        names.insert(name);
        delivery->deliver();
        ASSERT_TRUE(statuses.back().error);
        EXPECT_EQ(statuses.back().error->osError, fault.told);
        EXPECT_EQ(statuses.back().error->path, QDir::toNativeSeparators(fileName()));
        EXPECT_EQ(statuses.back().pending, 1);
        storage.setFaults({});
        delivery->deliver();
        EXPECT_EQ(statuses.back().pending, 0);
    }
    EXPECT_EQ(delivered(), names);
}

// A full disk for real (the process' file size limit): the last line is cut;
// once there is room again the run comes whole on a line of its own, and the
// cut line costs only itself.
TEST_F(Delivery, AFullDiskCutsALineThatCostsOnlyItself)
{
    if (!FileSizeLimit::Works)
        GTEST_SKIP() << "no limit on the size of a file here";
    record(QStringLiteral("山田"));
    delivery->deliver();
    const qint64 before = QFileInfo(fileName()).size();
    record(QStringLiteral("佐藤"));
    {
        const FileSizeLimit full(before + 20);
        delivery->deliver();
    }
    ASSERT_TRUE(statuses.back().error);
    EXPECT_EQ(statuses.back().error->osError, EFBIG);
    EXPECT_EQ(statuses.back().error->path, QDir::toNativeSeparators(fileName()));
    EXPECT_EQ(QFileInfo(fileName()).size(), before + 20);
    record(QStringLiteral("鈴木"));
    delivery->deliver();
    EXPECT_EQ(delivered(1), (Names{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
    EXPECT_EQ(toldTimes(), 1);
}

// A results folder the user may not write, for real; root may write anywhere.
TEST_F(Delivery, AReadOnlyFolderKeepsTheRunsUntilItMayBeWritten)
{
    if (!ModesHold())
        GTEST_SKIP()
            << "root, and anyone on Windows, writes into a read-only folder; the seam's table covers "
               "EACCES";
    ASSERT_TRUE(QDir().mkpath(results()));
    QFile::setPermissions(results(), QFile::ReadOwner | QFile::ExeOwner);
    record(QStringLiteral("山田"));
    delivery->deliver();
    ASSERT_TRUE(statuses.back().error);
    EXPECT_EQ(statuses.back().error->osError, EACCES);
    EXPECT_EQ(statuses.back().pending, 1);
    QFile::setPermissions(results(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delivery->deliver();
    EXPECT_EQ(delivered(), Names{QStringLiteral("山田")});
}

// The folder removed while the program runs is made again; a folder whose
// parent is gone too (a share not mounted) is not, as that would fill the
// empty mount point on the local disk.
TEST_F(Delivery, AMissingFolderIsMadeOnlyWhereItsParentIs)
{
    record(QStringLiteral("山田"));
    delivery->deliver();
    ASSERT_TRUE(QDir(results()).removeRecursively());
    record(QStringLiteral("佐藤"));
    delivery->deliver();
    EXPECT_EQ(delivered(), Names{QStringLiteral("佐藤")});

    ASSERT_TRUE(QDir(share()).removeRecursively());
    record(QStringLiteral("鈴木"));
    delivery->deliver();
    ASSERT_TRUE(statuses.back().error);
    EXPECT_EQ(statuses.back().error->osError, ENOENT);
    EXPECT_EQ(statuses.back().error->path, QDir::toNativeSeparators(results()));
    EXPECT_FALSE(QFileInfo::exists(share()));
    ASSERT_TRUE(QDir().mkpath(share())); // mounted again
    delivery->deliver();
    EXPECT_EQ(delivered(), Names{QStringLiteral("鈴木")});
}

// A share that hangs holds only the delivery's thread: runs go on being
// kept in the journal, and all arrive once when it answers again.
TEST_F(Delivery, AShareThatHangsHoldsNoOneButTheDelivery)
{
    QThread thread;
    delivery->moveToThread(&thread);
    thread.start();
    storage.holdAppends = true;
    record(QStringLiteral("山田"));
    QMetaObject::invokeMethod(delivery.get(), &RunDelivery::deliver);
    storage.appendHeld.acquire(); // the delivery now hangs in its write
    for (const QString &name : {QStringLiteral("佐藤"), QStringLiteral("鈴木")}) {
        record(name);
        QMetaObject::invokeMethod(delivery.get(), &RunDelivery::deliver);
    }
    QFile copy(journal.journalPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseResultsFile(copy.readAll()).runs.size(), 3u);
    storage.holdAppends = false;
    storage.releaseAppend.release();
    QMetaObject::invokeMethod(delivery.get(), &RunDelivery::deliver, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    EXPECT_EQ(delivered(), (Names{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}));
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(toldTimes(), 0);
}

// Only files in the program's own format are appended to; one that another
// program saved again, or that another copy holds, is left as it is.
TEST_F(Delivery, FilesOfOthersAreLeftAndANewOneIsStartedBeside)
{
    ASSERT_TRUE(QDir().mkpath(results()));
    const QString excelLine = QStringLiteral(
        "2026-12-14 09:00:00,２年,1201,前の人,光,250,260,270,280,290,270,完了,0,0,PC-07,Ver 0.5\r\n");
    const QByteArray resaved = *EncodeText(
        RunRecordHeader().section(u',', 0, 15) + QStringLiteral("\r\n") + excelLine, TextEncoding::Cp932);
    QFile excel(fileName());
    ASSERT_TRUE(excel.open(QIODevice::WriteOnly));
    excel.write(resaved);
    excel.close();
    // Another copy with the same id is writing into the second file now.
    ASSERT_EQ(local.createExclusive(QDir(results()).filePath(
                  QStringLiteral(".") + QFileInfo(fileName(QStringLiteral("-2"))).fileName()
                  + QStringLiteral(".lock"))),
              0);
    record(QStringLiteral("山田"));
    delivery->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    QFile kept(fileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), resaved);
    EXPECT_FALSE(QFile::exists(fileName(QStringLiteral("-2"))));
    EXPECT_TRUE(QFile::exists(fileName(QStringLiteral("-3"))));
    EXPECT_EQ(delivered(), (Names{QStringLiteral("前の人"), QStringLiteral("山田")}));
}

// A lock file its writer left behind (a server killed mid-append, a computer
// switched off) sends the runs to the next name only until it is stale by
// the share's clock; then it is taken over and the runs go into the day's
// own file again. A young lock, or one that another copy made anew having
// taken the stale one over just before, is never entered.
TEST_F(Delivery, ALockLeftBehindDivertsRunsOnlyUntilItIsStale)
{
    const QString lock = QDir(results()).filePath(QStringLiteral(".") + QFileInfo(fileName()).fileName()
                                                  + QStringLiteral(".lock"));
    const struct {
        const char *what;
        qint64 ageS;
        bool takenOverMeanwhile;
        bool intoTheDaysFile;
    } cases[] = {
        {"a lock a minute old", 60, false, false},
        {"a lock an hour old", 3600, false, true},
        {"a stale lock another copy takes over at the same time", 3600, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(results()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(results()));
        ASSERT_EQ(local.createExclusive(lock), 0);
        QFile aged(lock);
        ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
        ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-c.ageS),
                                     QFileDevice::FileModificationTime));
        aged.close();
        bool another = c.takenOverMeanwhile;
        storage.setFaults([&](const QString &call, const QString &path) {
            if (another && call == u"rename" && path == lock) {
                // The other copy renamed it first and now holds a lock of its own.
                another = false;
                EXPECT_EQ(local.remove(lock), 0);
                EXPECT_EQ(local.createExclusive(lock), 0);
            }
            return 0;
        });
        delivery = make();
        delivery->setFolder(results());
        record(QStringLiteral("山田"));
        delivery->deliver();
        ASSERT_FALSE(statuses.back().error);
        EXPECT_EQ(QFile::exists(fileName()), c.intoTheDaysFile);
        EXPECT_EQ(QFile::exists(fileName(QStringLiteral("-2"))), !c.intoTheDaysFile);
        EXPECT_EQ(QFile::exists(lock), !c.intoTheDaysFile);
        // Nothing else of the lock's is left beside it.
        const QStringList hidden = QDir(results()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(hidden.filter(QStringLiteral(".lock.")), QStringList());
        EXPECT_EQ(delivered(), Names{QStringLiteral("山田")});
        storage.setFaults({});
    }
}

// Under contention a share sometimes answers an exclusive create with
// EINVAL (SMB) or EIO (NFS): tried again at once, it is no failure; only
// one that goes on is.
TEST_F(Delivery, APassingErrorOfTheLockIsTriedAgainAtOnce)
{
    const struct {
        const char *what;
        int error;
        int times;
        bool fails;
    } cases[] = {
        {"EINVAL three times", EINVAL, 3, false},
        {"EIO three times", EIO, 3, false},
        {"EIO that goes on", EIO, 1000, true},
    };
    Names names;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int left = c.times;
        storage.setFaults([&](const QString &call, const QString &path) {
            return call == u"createExclusive" && path.endsWith(u".lock") && left-- > 0 ? c.error : 0;
        });
        const QString name = QString::fromLatin1(c.what);
        record(name);
        names.insert(name);
        delivery->deliver();
        EXPECT_EQ(statuses.back().error.has_value(), c.fails);
        if (c.fails)
            EXPECT_EQ(statuses.back().error->osError, c.error);
        storage.setFaults({});
    }
    delivery->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_FALSE(QFile::exists(fileName(QStringLiteral("-2"))));
    EXPECT_EQ(delivered(), names);
}

// A long catch-up says how many runs still wait as it goes, not only at its
// end (each run here takes longer than the delivery waits between reports).
TEST_F(Delivery, ALongCatchUpReportsTheRunsStillWaiting)
{
    for (const char *name : {"山田", "佐藤", "鈴木"})
        record(QString::fromUtf8(name));
    storage.setFaults([](const QString &call, const QString &) {
        if (call == u"append")
            QThread::msleep(600);
        return 0;
    });
    statuses.clear();
    delivery->deliver();
    std::vector<int> pending;
    for (const DeliveryStatus &status : statuses) {
        EXPECT_FALSE(status.error);
        pending.push_back(status.pending);
    }
    EXPECT_EQ(pending, (std::vector<int>{2, 1, 0}));
}

// A name pasted from a spreadsheet cell keeps its line break: the record is
// written quoted over two lines and is delivered whole, once, and the mark
// counts it once after a restart too.
TEST_F(Delivery, ANameWithALineBreakIsDeliveredOnceWholeAlsoAfterARestart)
{
    const QString pasted = QStringLiteral("山田\r\n太郎");
    record(QStringLiteral("佐藤"));
    record(pasted);
    record(QStringLiteral("鈴木"));
    delivery->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(delivered(), (Names{QStringLiteral("佐藤"), pasted, QStringLiteral("鈴木")}));
    auto restarted = make();
    restarted->setFolder(results());
    EXPECT_EQ(statuses.back().pending, 0);
    record(pasted);
    restarted->deliver();
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(delivered(), (Names{QStringLiteral("佐藤"), pasted, QStringLiteral("鈴木"), pasted}));
}

// An earlier version took only records of one line and moved its mark
// ("delivered") past a record of two: that run is delivered now, once, and
// the runs it did deliver are not delivered again.
TEST_F(Delivery, ARunWithALineBreakThatAnEarlierVersionLeftBehindIsDeliveredOnce)
{
    const QString pasted = QStringLiteral("山田\r\n太郎");
    record(QStringLiteral("佐藤"));
    record(pasted);
    record(QStringLiteral("鈴木"));
    // As the earlier version left it: both one-line runs in the results
    // file, its mark at the journal's end.
    QFile journalFile(journal.journalPath());
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = journalFile.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_TRUE(QDir().mkpath(results()));
    QFile earlier(fileName());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(lines[0] + '\n' + lines[1] + '\n' + lines[4] + '\n');
    earlier.close();
    ASSERT_EQ(local.replace(data() + QStringLiteral("/delivered"), QByteArray::number(bytes.size()) + '\n'),
              0);
    ASSERT_EQ(delivered(), (Names{QStringLiteral("佐藤"), QStringLiteral("鈴木")}));

    auto upgraded = make();
    upgraded->setFolder(results());
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(delivered(), (Names{QStringLiteral("佐藤"), QStringLiteral("鈴木"), pasted}));
    record(QStringLiteral("田中"));
    auto restarted = make();
    restarted->setFolder(results());
    EXPECT_EQ(statuses.back().pending, 0);
    EXPECT_EQ(delivered(),
              (Names{QStringLiteral("佐藤"), QStringLiteral("鈴木"), pasted, QStringLiteral("田中")}));
}

// Of two computers taking the shared journal at once, one gets it: here the
// loser's move comes second and the share answers it with EINVAL instead of
// ENOENT, and the winner's answer is lost on the network. The winner
// delivers the runs that waited, once; none that was delivered comes again.
TEST_F(Delivery, TheSharedJournalOfEarlierVersionsIsTakenByOneComputer)
{
    const QStringList waiting{QStringLiteral("山田"), QStringLiteral("山田\r\n太郎"), QStringLiteral("佐藤")};
    writeFormer({QStringLiteral("前の人")}, waiting);
    FaultyRecordStorage firstFiles, secondFiles;
    RunJournal first(computer(QStringLiteral("PC-01")), firstFiles, former());
    RunJournal second(computer(QStringLiteral("PC-02")), secondFiles, former());
    ASSERT_FALSE(first.open());
    ASSERT_FALSE(second.open());
    EXPECT_NE(first.installId(), QStringLiteral("sh4red"));
    const auto firstDelivery = makeFor(first, storage, QStringLiteral("PC-01"));
    const auto secondDelivery = makeFor(second, storage, QStringLiteral("PC-02"));
    const QString shared = former() + QStringLiteral("/runs.csv");
    firstFiles.setFaults({}, [&shared](const QString &call, const QString &path) {
        return call == u"rename" && path == shared ? EIO : 0;
    });
    secondFiles.setFaults([&](const QString &call, const QString &path) {
        if (call != u"rename" || path != shared)
            return 0;
        firstDelivery->setFolder(results());
        return EINVAL;
    });
    statuses.clear();
    secondDelivery->setFolder(results());
    ASSERT_EQ(statuses.size(), 2u);
    for (const DeliveryStatus &status : statuses) {
        EXPECT_FALSE(status.error) << status.error->path.toStdString();
        EXPECT_EQ(status.pending, 0);
    }
    EXPECT_EQ(delivered(), Names(waiting.begin(), waiting.end()));
    EXPECT_TRUE(QFile::exists(computer(QStringLiteral("PC-01/shared-runs-taken.csv"))));
    EXPECT_FALSE(QFile::exists(shared));
    EXPECT_FALSE(QFile::exists(computer(QStringLiteral("PC-02/runs.csv"))));
    firstDelivery->deliver();
    secondDelivery->deliver();
    EXPECT_EQ(delivered(), Names(waiting.begin(), waiting.end()));
}

// A computer that took the shared journal and failed half way (its own
// journal full, then the last move refused) finishes at its next attempt,
// without a run twice.
TEST_F(Delivery, TakingTheSharedJournalHalfWayIsFinishedLater)
{
    const QStringList waiting{QStringLiteral("山田"), QStringLiteral("佐藤")};
    writeFormer({QStringLiteral("前の人")}, waiting);
    FaultyRecordStorage files;
    RunJournal taker(computer(QStringLiteral("PC-01")), files, former());
    ASSERT_FALSE(taker.open());
    const auto takerDelivery = makeFor(taker, storage, QStringLiteral("PC-01"));
    files.setFaults([](const QString &call, const QString &) { return call == u"append" ? ENOSPC : 0; });
    takerDelivery->setFolder(results());
    ASSERT_TRUE(statuses.back().error);
    EXPECT_EQ(statuses.back().error->osError, ENOSPC);
    EXPECT_EQ(delivered(), Names{});
    files.setFaults([](const QString &call, const QString &path) {
        return call == u"rename" && path.endsWith(u"shared-runs.csv") ? EACCES : 0;
    });
    takerDelivery->deliver();
    ASSERT_TRUE(statuses.back().error);
    EXPECT_EQ(statuses.back().error->osError, EACCES);
    EXPECT_EQ(delivered(), Names(waiting.begin(), waiting.end()));
    files.setFaults({});
    takerDelivery->deliver();
    EXPECT_FALSE(statuses.back().error);
    EXPECT_EQ(toldTimes(), 1);
    EXPECT_EQ(delivered(), Names(waiting.begin(), waiting.end()));
    QFile own(taker.journalPath());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseResultsFile(own.readAll()).runs.size(), 2u);
}

// Three computers start at once on their own threads, for real, some rounds
// over: the shared journal's runs reach the folder once each.
TEST(DeliveryThreads, ComputersTakingTheSharedJournalAtOnceDeliverEachRunOnce)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString former = dir.filePath(QStringLiteral("program-data"));
        const QString results = dir.filePath(QStringLiteral("結果"));
        ASSERT_TRUE(QDir().mkpath(former));
        ASSERT_TRUE(QDir().mkpath(results));
        QByteArray bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
        for (int i = 0; i < 20; ++i) {
            bytes += RunRecordLine({QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                                    {QStringLiteral("２年"), 1200 + i, QStringLiteral("児童%1").arg(i)},
                                    {StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0},
                                    QStringLiteral("PC-00"),
                                    QStringLiteral("Ver 0.5"),
                                    RunId()})
                         .toUtf8();
        }
        FileRecordStorage files;
        ASSERT_EQ(files.replace(former + QStringLiteral("/runs.csv"), bytes), 0);
        std::vector<std::unique_ptr<RunJournal>> journals;
        std::vector<std::unique_ptr<RunDelivery>> deliveries;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int c = 1; c <= 3; ++c) {
            const QString name = QStringLiteral("PC-0%1").arg(c);
            journals.push_back(std::make_unique<RunJournal>(former + u'/' + name, files, former));
            ASSERT_FALSE(journals.back()->open());
            deliveries.push_back(std::make_unique<RunDelivery>(*journals.back(), files, name, 60000));
            threads.push_back(std::make_unique<QThread>());
            deliveries.back()->moveToThread(threads.back().get());
            threads.back()->start();
        }
        for (auto &delivery : deliveries) {
            RunDelivery *d = delivery.get();
            QMetaObject::invokeMethod(d, [d, results] { d->setFolder(results); });
        }
        for (size_t c = 0; c < deliveries.size(); ++c) {
            RunDelivery *d = deliveries[c].get();
            QThread *home = QThread::currentThread();
            QMetaObject::invokeMethod(
                d, [d, home] { d->moveToThread(home); }, Qt::BlockingQueuedConnection);
            threads[c]->quit();
            threads[c]->wait();
        }
        const ResultsRead read = ReadResultsFolder(results);
        std::multiset<int> numbers;
        for (const RecordedRun &run : read.runs)
            numbers.insert(run.studentNo);
        std::multiset<int> expected;
        for (int i = 0; i < 20; ++i)
            expected.insert(1200 + i);
        EXPECT_EQ(numbers, expected);
        // Each once in the files too, not only once counted.
        qint64 lines = 0;
        for (const QString &file : QDir(results).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            QFile f(results + u'/' + file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            lines += f.readAll().count('\n') - 1;
        }
        EXPECT_EQ(lines, 20);
    }
}

// Two copies that believe they are the same computer (same name, same
// installation id, as cloned computers are) record into one folder at the
// same time, each as a process of its own.
TEST(DeliveryProcesses, TwoClonedComputersRecordingAtOnceMixNothing)
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("結果"));
    ASSERT_TRUE(QDir().mkpath(results));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString &name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        const QString data = dir.filePath(QStringLiteral("data-") + name);
        ASSERT_TRUE(QDir().mkpath(data));
        QFile id(data + QStringLiteral("/install-id"));
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("cl0ned\n");
        id.close();
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(MILTOA_RECORD_WRITER), {data, results, name, QStringLiteral("200")});
        writers.push_back(std::move(writer));
    }
    for (auto &writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(100000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    const ResultsRead read = ReadResultsFolder(results);
    EXPECT_EQ(read.skippedLines, 0);
    ASSERT_EQ(read.runs.size(), 400u);
    std::set<QString> names;
    for (const RecordedRun &run : read.runs) {
        EXPECT_EQ(run.name.left(1) + QString::number(run.studentNo), run.name);
        EXPECT_EQ(run.times[4], 290);
        names.insert(run.name);
    }
    EXPECT_EQ(names.size(), 400u);
    for (const QString &file : QDir(results).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(file.contains(QStringLiteral("_PC-07_cl0ned"))) << file.toStdString();
}

} // namespace
