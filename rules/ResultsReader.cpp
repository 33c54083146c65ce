#include "ResultsReader.h"

#include "rules/CsvCell.h"
#include "rules/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <map>

namespace {

constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

struct CsvRecord {
    QStringList fields;
    bool ended = true; // closed by a line end (not cut off by the file's end)
};

// Records by the CSV rules: commas, double quotes (doubled inside), line
// breaks inside quotes; CR before LF dropped. Unquoted fields are taken as
// slices of the text: a school year's files hold a hundred thousand lines.
std::vector<CsvRecord> SplitCsv(const QString &text)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool lineOpen = false;
    while (i < size) {
        lineOpen = true;
        QString field;
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                const qsizetype quote = text.indexOf(u'"', i);
                if (quote < 0) { // open to the end: the rest is this field
                    field += QStringView(text).mid(i);
                    i = size;
                    break;
                }
                field += QStringView(text).mid(i, quote - i);
                i = quote + 1;
                if (i < size && text[i] == u'"') {
                    field += u'"';
                    ++i;
                    continue;
                }
                break;
            }
        }
        qsizetype end = i;
        while (end < size && text[end] != u',' && text[end] != u'\n')
            ++end;
        field += QStringView(text).mid(i, end - i);
        i = end;
        if (i < size && text[i] == u',') {
            record.fields << field;
            ++i;
            if (i == size)
                record.fields << QString();
            continue;
        }
        if (field.endsWith(u'\r'))
            field.chop(1);
        record.fields << field;
        if (i < size) { // a line end
            ++i;
            records.push_back(std::move(record));
            record = {};
            lineOpen = false;
        }
    }
    if (lineOpen) {
        record.ended = false;
        records.push_back(std::move(record));
    }
    return records;
}

bool IsBlank(const CsvRecord &record)
{
    for (const QString &field : record.fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

// The program's own form, "yyyy-MM-dd HH:mm:ss", read directly (reading a
// school year's files stays fast); Excel's forms through QDateTime.
std::optional<QDateTime> ParseWhen(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 19 && t[4] == u'-' && t[7] == u'-' && t[10] == u' ' && t[13] == u':' && t[16] == u':') {
        const auto number = [&t](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i) {
                if (!t[i].isDigit())
                    return -1;
                value = value * 10 + (t[i].unicode() - u'0');
            }
            return value;
        };
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    for (const char *format : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd H:mm:ss", "yyyy-MM-dd HH:mm",
                               "yyyy/MM/dd H:mm", "yyyy/M/d H:mm", "yyyy/M/d H:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(t, QLatin1String(format));
        if (when.isValid())
            return when;
    }
    return std::nullopt;
}

// A whole number 0 or more, none when empty; ok becomes false (and stays
// so) when the text is anything else.
std::optional<int> ParseCount(const QString &text, bool &ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool number = false;
    const int value = t.toInt(&number);
    if (!number || value < 0) {
        ok = false;
        return std::nullopt;
    }
    return value;
}

} // namespace

ResultsRead ParseResultsFile(QByteArrayView bytes)
{
    ResultsRead read;
    const DecodedText decoded = DecodeText(bytes, DetectTextEncoding(bytes));
    const std::vector<CsvRecord> records = SplitCsv(decoded.text);
    std::map<QString, qsizetype> column;
    size_t i = 0;
    for (; i < records.size(); ++i) {
        if (IsBlank(records[i]))
            continue;
        for (qsizetype c = 0; c < records[i].fields.size(); ++c)
            column.emplace(records[i].fields[c].trimmed(), c);
        ++i;
        break;
    }
    // Each known column's place, found once: -1 where the file has none.
    const auto place = [&column](const QString &name) -> qsizetype {
        const auto found = column.find(name);
        return found == column.end() ? -1 : found->second;
    };
    const qsizetype whenAt = place(QStringLiteral("日時")), kindAt = place(QStringLiteral("刺激")),
                    gradeAt = place(QStringLiteral("学年")), numberAt = place(QStringLiteral("番号")),
                    nameAt = place(QStringLiteral("氏名")), outcomeAt = place(QStringLiteral("結果")),
                    falseStartsAt = place(QStringLiteral("フライング回数")),
                    computerAt = place(QStringLiteral("コンピューター"));
    std::array<qsizetype, 5> timeAt{};
    for (int trial = 0; trial < 5; ++trial)
        timeAt[size_t(trial)] = place(QStringLiteral("%1回目(ms)").arg(trial + 1));
    const auto at = [](const CsvRecord &record, qsizetype index) {
        return index >= 0 && index < record.fields.size() ? record.fields[index] : QString();
    };
    const bool usable = whenAt >= 0 && kindAt >= 0;
    for (; i < records.size(); ++i) {
        const CsvRecord &record = records[i];
        if (IsBlank(record))
            continue;
        bool ok = usable && (record.ended || record.fields.size() >= qsizetype(column.size()));
        RecordedRun run;
        if (ok) {
            const auto when = ParseWhen(at(record, whenAt));
            const QString kind = at(record, kindAt).trimmed();
            ok = when && (kind.startsWith(u'光') || kind.startsWith(u'音'));
            if (ok) {
                run.when = *when;
                run.kind = kind.startsWith(u'光') ? StimulusKind::Light : StimulusKind::Sound;
            }
        }
        if (ok) {
            run.gradeText = CsvCellValue(at(record, gradeAt).trimmed());
            run.name = CsvCellValue(at(record, nameAt).trimmed());
            run.computer = CsvCellValue(at(record, computerAt).trimmed());
            run.studentNo = ParseCount(at(record, numberAt), ok).value_or(0);
            int measured = 0;
            for (int trial = 0; trial < 5 && ok; ++trial) {
                run.times[size_t(trial)] = ParseCount(at(record, timeAt[size_t(trial)]), ok);
                measured += run.times[size_t(trial)] ? 1 : 0;
            }
            run.falseStarts = ParseCount(at(record, falseStartsAt), ok).value_or(0);
            run.completed
                = outcomeAt >= 0 ? at(record, outcomeAt).trimmed() == QStringLiteral("完了") : measured == 5;
        }
        if (ok)
            read.runs.push_back(run);
        else
            ++read.skippedLines;
    }
    return read;
}

ResultsRead ReadResultsFolder(const QString &folder)
{
    ResultsRead all;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("反応時間_*.csv")},
                                                           QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        // Only regular files: a pipe would make the program wait for ever.
        if (!info.isFile() || info.size() > MaxFileBytes || !file.open(QIODevice::ReadOnly)) {
            ++all.unreadableFiles;
            continue;
        }
        ResultsRead read = ParseResultsFile(file.readAll());
        all.runs.insert(all.runs.end(), read.runs.begin(), read.runs.end());
        all.skippedLines += read.skippedLines;
    }
    return all;
}
