#include "ResultsReader.h"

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
// breaks inside quotes; CR before LF dropped.
std::vector<CsvRecord> SplitCsv(const QString &text)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.fields << field;
            field.clear();
        } else if (c == u'\n') {
            if (field.endsWith(u'\r'))
                field.chop(1);
            record.fields << field;
            records.push_back(record);
            record = {};
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        record.fields << field;
        record.ended = false;
        records.push_back(record);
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

std::optional<QDateTime> ParseWhen(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd H:mm:ss",
                               "yyyy-MM-dd HH:mm", "yyyy/MM/dd H:mm", "yyyy/M/d H:mm", "yyyy/M/d H:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(text.trimmed(), QLatin1String(format));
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
    const auto at = [&column](const CsvRecord &record, const QString &name) -> std::optional<QString> {
        const auto found = column.find(name);
        if (found == column.end() || found->second >= record.fields.size())
            return std::nullopt;
        return record.fields[found->second];
    };
    const bool usable = column.count(QStringLiteral("日時")) && column.count(QStringLiteral("刺激"));
    for (; i < records.size(); ++i) {
        const CsvRecord &record = records[i];
        if (IsBlank(record))
            continue;
        bool ok = usable && (record.ended || record.fields.size() >= qsizetype(column.size()));
        RecordedRun run;
        if (ok) {
            const auto when = ParseWhen(at(record, QStringLiteral("日時")).value_or(QString()));
            const QString kind = at(record, QStringLiteral("刺激")).value_or(QString()).trimmed();
            ok = when && (kind.startsWith(u'光') || kind.startsWith(u'音'));
            if (ok) {
                run.when = *when;
                run.kind = kind.startsWith(u'光') ? StimulusKind::Light : StimulusKind::Sound;
            }
        }
        if (ok) {
            run.gradeText = at(record, QStringLiteral("学年")).value_or(QString()).trimmed();
            run.name = at(record, QStringLiteral("氏名")).value_or(QString()).trimmed();
            run.computer = at(record, QStringLiteral("コンピューター")).value_or(QString()).trimmed();
            run.studentNo
                = ParseCount(at(record, QStringLiteral("番号")).value_or(QString()), ok).value_or(0);
            int measured = 0;
            for (int trial = 0; trial < 5 && ok; ++trial) {
                const QString name = QStringLiteral("%1回目(ms)").arg(trial + 1);
                run.times[size_t(trial)] = ParseCount(at(record, name).value_or(QString()), ok);
                measured += run.times[size_t(trial)] ? 1 : 0;
            }
            run.falseStarts = ParseCount(at(record, QStringLiteral("フライング回数")).value_or(QString()), ok)
                                  .value_or(0);
            const auto outcome = at(record, QStringLiteral("結果"));
            run.completed = outcome ? outcome->trimmed() == QStringLiteral("完了") : measured == 5;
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
