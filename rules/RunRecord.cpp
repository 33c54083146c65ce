/*
 * Turns one finished run into a CSV line and works out which file it belongs in and which bytes to
 * add there. The functions share no state, but header and line must agree: RunRecordLine puts out
 * its fields in the column order of FirstHeaderColumns, then the run id. AppendRunRecord takes the
 * whole path, from the file name through the bytes already present to the write.
 */
#include "RunRecord.h"

#include "rules/CsvCell.h"
#include "rules/FolderPath.h"
#include "rules/StoredWords.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

// The header of the first versions, which had no run id; their files are
// the program's own too.
QString FirstHeaderColumns()
{
    // IsOwnRecordFile compares existing files with this text, so a changed, moved or inserted
    // column makes it refuse files already written. A new column belongs after these, as the run
    // id is added in RunRecordHeader.
    QStringList columns{WhenHeading, GradeHeading, NumberHeading, NameHeading, KindHeading};
    for (int trial = 1; trial <= 5; ++trial)
        columns << TrialHeading(trial);
    columns << AverageHeading << OutcomeHeading << FalseStartsHeading << TooFastHeading(TooFastMs)
            << ComputerHeading << VersionHeading;
    return columns.join(u',');
}

constexpr int RunIdDigits = 16;

} // namespace

QString RunRecordHeader()
{
    return FirstHeaderColumns() + u',' + RunIdHeading + QStringLiteral("\r\n");
}

QString RunId()
{
    return RunIdText(QRandomGenerator::system()->generate64());
}

QString RunIdText(quint64 value)
{
    // Padded with zeros to the fixed width that RunIdValue demands: 255 becomes
    // "00000000000000ff".
    return QStringLiteral("%1").arg(value, RunIdDigits, 16, QChar(u'0'));
}

std::optional<quint64> RunIdValue(QStringView text)
{
    // The number conversion alone would also take capitals or a "0x" prefix. This strict check
    // means that an accepted text comes back unchanged from RunIdText.
    const bool digits = text.size() == RunIdDigits && std::all_of(text.begin(), text.end(), [](QChar c) {
                            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
                        });
    if (!digits)
        return std::nullopt;
    return text.toULongLong(nullptr, 16);
}

QString RunRecordLine(const RunRecord &record)
{
    const RunOutcome &run = record.outcome;
    QStringList fields;
    fields << record.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << CsvCell(record.subject.gradeText)
           << (record.subject.studentNo != 0 ? QString::number(record.subject.studentNo) : QString())
           << CsvCell(record.subject.studentName)
           << (run.kind == StimulusKind::Light ? LightWord : SoundWord);
    // Trials not measured still get an empty cell, so later columns stay in place. With three
    // measured times of 250, 90 and 310 the cells are "250,90,310,," and tooFast is 1; a time of
    // exactly 100 would not count.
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
           << (run.completed ? CompletedWord : GaveUpWord) << QString::number(run.falseStarts)
           << QString::number(tooFast) << CsvCell(record.computer) << CsvCell(record.version) << record.runId;
    return fields.join(u',') + QStringLiteral("\r\n");
}

QString RunRecordFileName(const QDate &date, const QString &computer, const QString &suffix)
{
    // Only the computer's name goes through FileNamePart; the suffix is joined as it stands, so
    // the caller must pass one fit for a file name.
    QString safe = FileNamePart(computer.isEmpty() ? QStringLiteral("computer") : computer);
    if (!suffix.isEmpty())
        safe += u'_' + suffix;
    return RecordFilePrefix + date.toString(QStringLiteral("yyyy-MM-dd")) + u'_' + safe + RecordFileSuffix;
}

bool IsOwnRecordFile(QByteArrayView bytes)
{
    return bytes.isEmpty() || bytes.startsWith(QByteArray("\xEF\xBB\xBF") + FirstHeaderColumns().toUtf8());
}

QByteArray RecordAppendBytes(QByteArrayView existing, const QByteArray &line)
{
    if (existing.isEmpty())
        return QByteArray("\xEF\xBB\xBF") + RunRecordHeader().toUtf8() + line;
    // A crash or a full disk may have cut the last line: it costs only itself.
    if (!existing.endsWith("\r\n"))
        return "\r\n" + line;
    return line;
}

QString ResultsFolder(const QString &chosenResultsDir, const QString &rosterDir)
{
    if (!chosenResultsDir.isEmpty())
        return WithTrailingSeparator(chosenResultsDir);
    return WithTrailingSeparator(WithTrailingSeparator(rosterDir) + DefaultResultsFolderName);
}

QString AppendRunRecord(const QString &folder, const RunRecord &record)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make %1").arg(folder);
    QFile file(QDir(folder).filePath(RunRecordFileName(record.when.date(), record.computer)));
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString());
    // Reading everything leaves the position at the file's end, so the write below appends.
    const QByteArray bytes = RecordAppendBytes(file.readAll(), RunRecordLine(record).toUtf8());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
    return {};
}
