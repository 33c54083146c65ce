#include "ResultsReader.h"

#include "rules/CsvCell.h"
#include "rules/FolderListing.h"
#include "rules/RunRecord.h"
#include "rules/StoredWords.h"
#include "rules/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

namespace {

constexpr qint64 SliceBytes = 64 * 1024;
// A run's line is about 100 bytes; a longer line is junk and is skipped
// without being kept whole.
constexpr qsizetype MaxLineBytes = 64 * 1024;
// A quoted field may hold line breaks; one left open by a cut line would
// swallow every line after it, so a record ends after this many lines.
constexpr size_t MaxRecordLines = 16;

// The fields of one record by the CSV rules, given a line at a time:
// commas, double quotes (doubled inside), line breaks inside quotes; CR
// before the line end dropped. Unquoted fields are taken as slices of the
// line.
class CsvFields
{
public:
    // The line without its LF; false while a quoted field is still open.
    bool add(QStringView line)
    {
        const qsizetype size = line.size();
        qsizetype i = 0;
        bool fieldStart = !m_quoted;
        if (m_quoted)
            m_field += u'\n';
        for (;;) {
            if (fieldStart && i < size && line[i] == u'"') {
                m_quoted = true;
                ++i;
            }
            while (m_quoted) {
                const qsizetype quote = line.indexOf(u'"', i);
                if (quote < 0) {
                    m_field += line.mid(i);
                    return false;
                }
                m_field += line.mid(i, quote - i);
                i = quote + 1;
                if (i < size && line[i] == u'"') {
                    m_field += u'"';
                    ++i;
                } else {
                    m_quoted = false;
                }
            }
            qsizetype end = line.indexOf(u',', i);
            if (end < 0)
                end = size;
            m_field += line.mid(i, end - i);
            if (end == size) {
                if (m_field.endsWith(u'\r'))
                    m_field.chop(1);
                m_fields << std::exchange(m_field, QString());
                return true;
            }
            m_fields << std::exchange(m_field, QString());
            i = end + 1;
            fieldStart = true;
        }
    }
    bool open() const { return m_quoted; }
    // The record's fields, a field still open included; starts the next.
    QStringList take()
    {
        if (m_quoted)
            m_fields << std::exchange(m_field, QString());
        m_quoted = false;
        return std::exchange(m_fields, QStringList());
    }

private:
    QStringList m_fields;
    QString m_field;
    bool m_quoted = false;
};

bool IsBlank(const QStringList &record)
{
    for (const QString &field : record)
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

// Each known column's place, found once in the header: -1 where the file
// has none.
struct Columns {
    explicit Columns(const QStringList &header)
    {
        std::map<QString, qsizetype> column;
        for (qsizetype c = 0; c < header.size(); ++c) {
            const QString name = header[c].trimmed();
            column.emplace(name, c);
            if (!name.isEmpty())
                count = c + 1;
        }
        const auto place = [&column](const QString &name) -> qsizetype {
            const auto found = column.find(name);
            return found == column.end() ? -1 : found->second;
        };
        whenAt = place(WhenHeading);
        kindAt = place(KindHeading);
        gradeAt = place(GradeHeading);
        numberAt = place(NumberHeading);
        nameAt = place(NameHeading);
        outcomeAt = place(OutcomeHeading);
        falseStartsAt = place(FalseStartsHeading);
        computerAt = place(ComputerHeading);
        runIdAt = place(RunIdHeading);
        for (int trial = 0; trial < 5; ++trial)
            timeAt[size_t(trial)] = place(TrialHeading(trial + 1));
    }

    qsizetype count = 0; // up to the last named column
    qsizetype whenAt, kindAt, gradeAt, numberAt, nameAt, outcomeAt, falseStartsAt, computerAt, runIdAt;
    std::array<qsizetype, 5> timeAt{};
};

// A run's line has a field for every column of the header: a line cut short
// has not, also when a line end was added after it. A line cut inside its
// run id, or just before it, has every field but not the whole id: it is
// skipped, since the run is delivered again whole. Files from before run ids
// have no such column.
std::optional<RecordedRun> RunOf(const QStringList &record, const Columns &columns)
{
    const auto at = [&record](qsizetype index) {
        return index >= 0 && index < record.size() ? record[index] : QString();
    };
    if (columns.whenAt < 0 || columns.kindAt < 0 || record.size() < columns.count)
        return std::nullopt;
    std::optional<quint64> runId;
    if (columns.runIdAt >= 0) {
        runId = RunIdValue(at(columns.runIdAt).trimmed());
        if (!runId)
            return std::nullopt;
    }
    const auto when = ParseWhen(at(columns.whenAt));
    const QString kind = at(columns.kindAt).trimmed();
    if (!when || !(kind.startsWith(LightWord) || kind.startsWith(SoundWord)))
        return std::nullopt;
    RecordedRun run;
    run.when = *when;
    run.kind = kind.startsWith(LightWord) ? StimulusKind::Light : StimulusKind::Sound;
    run.gradeText = CsvCellValue(at(columns.gradeAt).trimmed());
    run.name = CsvCellValue(at(columns.nameAt).trimmed());
    run.computer = CsvCellValue(at(columns.computerAt).trimmed());
    run.runId = runId;
    bool ok = true;
    run.studentNo = ParseCount(at(columns.numberAt), ok).value_or(0);
    int measured = 0;
    for (size_t trial = 0; trial < 5; ++trial) {
        run.times[trial] = ParseCount(at(columns.timeAt[trial]), ok);
        measured += run.times[trial] ? 1 : 0;
    }
    run.falseStarts = ParseCount(at(columns.falseStartsAt), ok).value_or(0);
    run.completed = columns.outcomeAt >= 0 ? at(columns.outcomeAt).trimmed() == CompletedWord : measured == 5;
    if (!ok)
        return std::nullopt;
    return run;
}

// Strict UTF-8, else code page 932, which takes any bytes.
QString DecodeLine(QByteArrayView bytes)
{
    DecodedText utf8 = DecodeText(bytes, TextEncoding::Utf8);
    return utf8.broken ? DecodeText(bytes, TextEncoding::Cp932).text : std::move(utf8.text);
}

// One line of a record being read, with where it lies in the file.
struct OpenLine {
    QString text;
    qint64 begin = 0;
    qint64 end = 0; // just after its line break
};

// One file's runs, from its bytes given in slices of any size; with each
// run's place in the file where places is given.
class ResultsParser
{
public:
    explicit ResultsParser(ResultsRead &read, std::vector<RecordPlace> *places = nullptr)
        : m_read(read)
        , m_places(places)
    {
    }

    void feed(QByteArrayView bytes)
    {
        for (;;) {
            const qsizetype lineEnd = bytes.indexOf('\n');
            if (lineEnd < 0) {
                keep(bytes);
                m_offset += bytes.size();
                return;
            }
            m_offset += lineEnd + 1;
            endLine(bytes.first(lineEnd));
            bytes = bytes.sliced(lineEnd + 1);
        }
    }

    void finish()
    {
        if (m_overlong || !m_pending.isEmpty())
            endLine({});
        while (!m_open.empty())
            closeRecord();
    }

private:
    void keep(QByteArrayView part)
    {
        if (!m_overlong && m_pending.size() + part.size() > MaxLineBytes) {
            m_overlong = true;
            m_pending.clear();
        }
        if (!m_overlong)
            m_pending += part;
    }

    void endLine(QByteArrayView tail)
    {
        keep(tail);
        if (m_overlong) {
            // Junk: it ends a record left open, and counts as one line.
            while (!m_open.empty())
                closeRecord();
            ++m_read.skippedLines;
        } else {
            QByteArrayView bytes = m_pending;
            if (m_lineBegin == 0 && bytes.startsWith(Utf8Bom()))
                bytes = bytes.sliced(Utf8Bom().size());
            addLine({DecodeLine(bytes), m_lineBegin, m_offset});
        }
        m_lineBegin = m_offset;
        m_overlong = false;
        m_pending.clear();
    }

    void addLine(OpenLine line)
    {
        m_open.push_back(std::move(line));
        if (m_fields.add(m_open.back().text) || m_open.size() == MaxRecordLines)
            closeRecord();
    }

    // A record of several lines is taken whole only when its quotes close
    // and it reads as a run; else its first line is taken as a cut record
    // of its own (a quote left open by a cut line) and the lines after it
    // are read afresh.
    void closeRecord()
    {
        const bool open = m_fields.open();
        const QStringList record = m_fields.take();
        if (m_open.size() == 1 || !open) {
            const bool taken = accept(record, {m_open.front().begin, m_open.back().end});
            if (taken || m_open.size() == 1) {
                m_read.skippedLines += taken ? 0 : 1;
                m_open.clear();
                return;
            }
        }
        std::vector<OpenLine> lines = std::exchange(m_open, {});
        CsvFields first;
        first.add(lines.front().text);
        if (!accept(first.take(), {lines.front().begin, lines.front().end}))
            ++m_read.skippedLines;
        for (size_t i = 1; i < lines.size(); ++i)
            addLine(std::move(lines[i]));
    }

    // The header, a blank record or a run; false for a broken record.
    bool accept(const QStringList &record, const RecordPlace &place)
    {
        if (IsBlank(record))
            return true;
        if (!m_columns) {
            m_columns.emplace(record);
            return true;
        }
        std::optional<RecordedRun> run = RunOf(record, *m_columns);
        if (!run)
            return false;
        m_read.runs.push_back(std::move(*run));
        if (m_places)
            m_places->push_back(place);
        return true;
    }

    ResultsRead &m_read;
    std::vector<RecordPlace> *m_places;
    QByteArray m_pending; // the start of a line that a later slice ends
    bool m_overlong = false;
    qint64 m_offset = 0;          // the bytes fed so far
    qint64 m_lineBegin = 0;       // where the line being read began
    std::vector<OpenLine> m_open; // the lines of the record being read
    CsvFields m_fields;
    std::optional<Columns> m_columns;
};

// Runs of the file go into read; what kept the file from being read whole,
// if anything, is returned.
std::optional<UnreadableFile> ReadResultsFile(const QFileInfo &info, ResultsRead &read)
{
    const auto failed = [&info](ReadFailure failure, const QString &reason = {}) {
        return UnreadableFile{info.fileName(), failure, reason};
    };
    // Only regular files: a pipe would make the program wait for ever.
    if (info.exists() && !info.isFile())
        return failed(ReadFailure::NotRegularFile);
    if (info.size() > ResultsFileMaxBytes)
        return failed(ReadFailure::TooLarge);
    if (info.exists() && !info.isReadable())
        return failed(ReadFailure::NotPermitted);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(ReadFailure::SystemError, file.errorString());
    const size_t runsBefore = read.runs.size();
    const int skippedBefore = read.skippedLines;
    ResultsParser parser(read);
    QByteArray slice(SliceBytes, Qt::Uninitialized);
    for (qint64 total = 0;;) {
        const qint64 got = file.read(slice.data(), slice.size());
        total += std::max<qint64>(got, 0);
        if (total > ResultsFileMaxBytes) { // it grew while being read
            read.runs.resize(runsBefore);
            read.skippedLines = skippedBefore;
            return failed(ReadFailure::TooLarge);
        }
        if (got <= 0) {
            parser.finish();
            if (got < 0)
                return failed(ReadFailure::SystemError, file.errorString());
            return std::nullopt;
        }
        parser.feed(QByteArrayView(slice.constData(), got));
    }
}

} // namespace

ResultsRead ParseResultsFile(QByteArrayView bytes, std::vector<RecordPlace> *places)
{
    ResultsRead read;
    ResultsParser parser(read, places);
    parser.feed(bytes);
    parser.finish();
    return read;
}

ResultsRead ReadResultsFolder(const QString &folder)
{
    ResultsRead all;
    const QFileInfo place(folder);
    if (!place.exists())
        all.unreadableFiles.push_back({{}, ReadFailure::Missing, {}});
    else if (!place.isDir())
        all.unreadableFiles.push_back({{}, ReadFailure::NotAFolder, {}});
    else if (!place.isReadable() || !place.isExecutable())
        all.unreadableFiles.push_back({{}, ReadFailure::NotPermitted, {}});
    if (!all.unreadableFiles.empty())
        return all;
    // System: pipes and dangling links too, so that they are named as
    // unreadable instead of passed over in silence.
    const QFileInfoList files
        = FilesNamed(folder, RecordFilePrefix, RecordFileSuffix, QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo &info : files) {
        if (std::optional<UnreadableFile> failure = ReadResultsFile(info, all))
            all.unreadableFiles.push_back(std::move(*failure));
    }
    // A copy of a file beside it ("… (コピー).csv"), or a run delivered twice,
    // holds runs already read: each run id counts once, the first kept.
    // Records from before run ids have none and all count.
    std::unordered_set<quint64> seen;
    std::erase_if(all.runs,
                  [&seen](const RecordedRun &run) { return run.runId && !seen.insert(*run.runId).second; });
    return all;
}
