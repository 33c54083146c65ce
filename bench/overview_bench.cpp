// The class overview on a school year's records: 100,200 runs in 300 files
// (one per computer and day), then the time to open the overview window
// (read every file, summarise, fill the table and the chart), the time to
// redraw both charts and the peak memory of the process. With "junk", the folder holds two files of random
// bytes named as results files beside them: 50 MiB (over the limit, not
// read) and 15 MiB (read to the end, every line skipped).

#include "common/MessageBoxes.h"
#include "results/ChartView.h"
#include "results/ClassOverviewWindow.h"
#include "results/ResultsPrinter.h"
#include "rules/AppInfo.h"
#include "rules/ClassOverview.h"
#include "rules/ResultsReader.h"
#include "rules/RunRecord.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Random bytes, written a slice at a time so that the bench itself stays
// small.
bool WriteJunk(const QString &path, qint64 bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(21);
    QByteArray slice(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < bytes; written += slice.size()) {
        random.fillRange(reinterpret_cast<quint32 *>(slice.data()), slice.size() / 4);
        if (out.write(slice) != slice.size())
            return false;
    }
    return true;
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    constexpr int Files = 300;
    constexpr int RowsPerFile = 334;
    int row = 0;
    for (int file = 0; file < Files; ++file) {
        const QDate day = QDate(2026, 4, 1).addDays(file / 10);
        const QString computer = QStringLiteral("PC-%1").arg(file % 10, 2, 10, QLatin1Char('0'));
        QByteArray bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
        for (int i = 0; i < RowsPerFile; ++i, ++row) {
            const int pupil = row % 300;
            const int base = 200 + (row * 37) % 150;
            const RunRecord record{QDateTime(day, QTime(9, 0).addSecs(i * 10)),
                                   {QStringLiteral("%1年").arg(pupil / 100 + 1), 1000 + pupil,
                                    QStringLiteral("児童%1").arg(pupil)},
                                   {row % 2 ? StimulusKind::Light : StimulusKind::Sound,
                                    {base, base + 5, base + 10, base + 15, base + 20},
                                    5,
                                    row % 17 != 0,
                                    row % 3},
                                   computer,
                                   VersionText,
                                   RunId()};
            bytes += RunRecordLine(record).toUtf8();
        }
        QFile out(QDir(folder.path()).filePath(RunRecordFileName(day, computer)));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    const bool junk = argc > 1 && qstrcmp(argv[1], "junk") == 0;
    const QDir dir(folder.path());
    if (junk
        && (!WriteJunk(dir.filePath(QStringLiteral("反応時間_junk-50MiB.csv")), 50 * 1024 * 1024)
            || !WriteJunk(dir.filePath(QStringLiteral("反応時間_junk-15MiB.csv")), 15 * 1024 * 1024)))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const ResultsRead all = ReadResultsFolder(folder.path());
    const std::size_t read = all.runs.size();
    const qint64 readMs = timer.restart();
    const std::size_t pupils = SummarisePupils(all.runs, {}).size();
    const qint64 summariseMs = timer.restart();
    ResultsPrinter printer;
    QtMessageBoxes messages;
    timer.restart();
    ClassOverviewWindow overview(folder.path(), printer, messages);
    overview.show();
    // Open means read (in the background) and filled.
    QEventLoop filled;
    QObject::connect(&overview, &ClassOverviewWindow::loaded, &filled, &QEventLoop::quit);
    if (!overview.isLoaded())
        filled.exec();
    QApplication::processEvents();
    const qint64 openMs = timer.elapsed();
    // Painted at once, as a resize or an expose paints them.
    constexpr int Redraws = 20;
    timer.restart();
    for (int i = 0; i < Redraws; ++i) {
        overview.chartView->repaint();
        overview.pairView->repaint();
    }
    const double redrawMs = double(timer.nsecsElapsed()) / 1e6 / Redraws;
    std::printf(
        "%d runs in %d files%s: reading %zu runs %lld ms (%d lines skipped, %zu files unreadable), "
        "summarising %zu pupils %lld ms; overview open in %lld ms with %d pupils; both charts redrawn in "
        "%.2f ms (mean of %d); peak RSS %.1f MiB\n",
        row, Files, junk ? " and 65 MiB of junk" : "", read, static_cast<long long>(readMs), all.skippedLines,
        all.unreadableFiles.size(), pupils, static_cast<long long>(summariseMs),
        static_cast<long long>(openMs), overview.pupilTable->rowCount(), redrawMs, Redraws, PeakMiB());

    return 0;
}
