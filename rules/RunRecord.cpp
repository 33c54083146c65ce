#include "RunRecord.h"

#include "rules/CsvCell.h"
#include "rules/Paths.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

#include <unistd.h>

QString RunRecordHeader()
{
    return QStringLiteral(
        "日時,学年,番号,氏名,刺激,1回目(ms),2回目(ms),3回目(ms),4回目(ms),5回目(ms),平均(ms),"
        "結果,フライング回数,100ms未満の回数,コンピューター,バージョン\r\n");
}

QString RunRecordLine(const RunRecord &record)
{
    const RunOutcome &run = record.outcome;
    QStringList fields;
    fields << record.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << CsvCell(record.subject.gradeText)
           << (record.subject.studentNo != 0 ? QString::number(record.subject.studentNo) : QString())
           << CsvCell(record.subject.studentName)
           << (run.kind == StimulusKind::Light ? QStringLiteral("光") : QStringLiteral("音"));
    const int measured = std::clamp(run.measured, 0, 5);
    int tooFast = 0;
    for (int trial = 0; trial < 5; ++trial) {
        if (trial < measured) {
            fields << QString::number(run.times[size_t(trial)]);
            tooFast += run.times[size_t(trial)] < TooFastMs ? 1 : 0;
        } else {
            fields << QString();
        }
    }
    fields << (run.completed ? QString::number(RunAverage(run.times)) : QString())
           << (run.completed ? QStringLiteral("完了") : QStringLiteral("リタイア"))
           << QString::number(run.falseStarts) << QString::number(tooFast) << CsvCell(record.computer)
           << CsvCell(record.version);
    return fields.join(u',') + QStringLiteral("\r\n");
}

QString RunRecordFileName(const QDate &date, const QString &computer)
{
    QString safe = computer.isEmpty() ? QStringLiteral("computer") : computer;
    for (QChar &c : safe) {
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return QStringLiteral("反応時間_%1_%2.csv").arg(date.toString(QStringLiteral("yyyy-MM-dd")), safe);
}

QString ResultsFolder(const QString &chosenResultsDir, const QString &rosterDir)
{
    if (!chosenResultsDir.isEmpty())
        return IncludeBackslash(chosenResultsDir);
    return IncludeBackslash(IncludeBackslash(rosterDir) + QStringLiteral("結果"));
}

QString AppendRunRecord(const QString &folder, const RunRecord &record)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("結果フォルダー %1 を作れないため、この回の記録を保存できませんでした。")
            .arg(shown);
    QFile file(QDir(folder).filePath(RunRecordFileName(record.when.date(), record.computer)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return QStringLiteral("結果フォルダー %1 に書き込めないため、この回の記録を保存できませんでした。")
            .arg(shown);
    QByteArray bytes;
    if (file.size() == 0)
        bytes = QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8();
    bytes += RunRecordLine(record).toUtf8();
    // One write, then to the disk before the program goes on.
    const bool written = file.write(bytes) == bytes.size() && ::fsync(file.handle()) == 0;
    if (!written)
        return QStringLiteral(
                   "結果フォルダー %1 への書き込みに失敗したため、この回の記録が保存されていないおそれがあります。")
            .arg(shown);
    return {};
}
