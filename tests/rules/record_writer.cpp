// A copy of the program's recording as a process of its own: it records
// runs through the real journal and delivery into a results folder, as a
// classroom computer would. The delivery test starts two of them that
// believe they are the same computer (same name, same installation id).
//
// record_writer DATA_FOLDER RESULTS_FOLDER NAME COUNT
//
// Its appends to the results folder are made as an SMB or NFS client makes
// them: at the end of the file as the client last saw it, in two pieces
// with a pause between. On a local disk an O_APPEND write is atomic and
// would hide two copies writing into one file.

#include "rules/FileRecordStorage.h"
#include "rules/RunDelivery.h"
#include "rules/RunJournal.h"
#include "rules/RunRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstdio>

namespace {

class ShareStorage final : public RecordStorage
{
public:
    int folderState(const QString &path) override { return m_files.folderState(path); }
    int makeFolder(const QString &path) override { return m_files.makeFolder(path); }
    int read(const QString &path, qint64 from, qint64 maxBytes, QByteArray &out) override
    {
        return m_files.read(path, from, maxBytes, out);
    }
    int size(const QString &path, qint64 &size) override { return m_files.size(path, size); }
    int modifiedTime(const QString &path, qint64 &msecsSinceEpoch) override
    {
        return m_files.modifiedTime(path, msecsSinceEpoch);
    }
    int freeSpace(const QString &folder, qint64 &bytes) override { return m_files.freeSpace(folder, bytes); }
    int append(const QString &path, const QByteArray &bytes) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return EIO;
        const qint64 end = file.size();
        const qsizetype half = bytes.size() / 2;
        bool written = file.seek(end) && file.write(bytes.constData(), half) == half && file.flush();
        QThread::usleep(200);
        written = written && file.seek(end + half)
            && file.write(bytes.constData() + half, bytes.size() - half) == bytes.size() - half
            && file.flush();
        file.close();
        return written ? 0 : EIO;
    }
    int createExclusive(const QString &path) override { return m_files.createExclusive(path); }
    int remove(const QString &path) override { return m_files.remove(path); }
    int replace(const QString &path, const QByteArray &bytes) override
    {
        return m_files.replace(path, bytes);
    }
    int rename(const QString &from, const QString &to) override { return m_files.rename(from, to); }

private:
    FileRecordStorage m_files;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    FileRecordStorage files;
    RunJournal journal(args[1], files);
    if (journal.open())
        return 3;
    ShareStorage share;
    RunDelivery delivery(journal, share, QStringLiteral("PC-07"), 60000);
    int failures = 0;
    QObject::connect(&delivery, &RunDelivery::statusChanged, [&failures](const DeliveryStatus &status) {
        if (status.error) {
            ++failures;
            std::fprintf(stderr, "%s: %d\n", qPrintable(status.error->path), status.error->osError);
        }
    });
    delivery.setFolder(args[2]);
    const int count = args[4].toInt();
    for (int i = 1; i <= count; ++i) {
        const RunRecord record{QDateTime::currentDateTime(),
                               {QStringLiteral("２年"), i, args[3] + QString::number(i)},
                               {StimulusKind::Light, {250, 260, 270, 280, 290}, 5, true, 0},
                               QStringLiteral("PC-07"),
                               QStringLiteral("test"),
                               RunId()};
        if (journal.add(RunRecordLine(record).toUtf8()))
            return 4;
        delivery.deliver();
    }
    return failures == 0 ? 0 : 1;
}
