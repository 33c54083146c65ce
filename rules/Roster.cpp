#include "Roster.h"

#include "rules/FolderListing.h"
#include "rules/TextCleaning.h"
#include "rules/TextCodec.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace {

constexpr char CtrlZ = 26;
const QString RosterSuffix = QStringLiteral(".dat");
constexpr std::int32_t HighestNumber = 9999;

// Reads lines as the roster format defines them: a line ends at LF (a CR
// before it belongs to the break), and reading stops after a line that is
// followed by the end of the data, a CR (an empty line) or Ctrl-Z.
class RosterLineReader
{
public:
    explicit RosterLineReader(QIODevice &device)
        : m_device(device)
    {
    }

    // The next line without its break, or no value at the stop point.
    std::optional<QByteArray> next()
    {
        if (m_stopped)
            return std::nullopt;
        QByteArray line = m_device.readLine();
        if (line.isEmpty() && m_device.atEnd() && m_first) {
            m_stopped = true; // an empty file still has one (empty) line
            m_first = false;
            return line;
        }
        m_first = false;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        char peek = 0;
        if (m_device.atEnd() || !m_device.peek(&peek, 1) || peek == '\r' || peek == CtrlZ)
            m_stopped = true;
        return line;
    }

    bool failed() const
    {
        const auto *file = qobject_cast<const QFileDevice *>(&m_device);
        return file && file->error() != QFileDevice::NoError;
    }

private:
    QIODevice &m_device;
    bool m_stopped = false;
    bool m_first = true;
};

bool HasSecondComma(QByteArrayView line)
{
    const qsizetype first = line.indexOf(',');
    return first >= 0 && line.sliced(first + 1).contains(',');
}

// The first line of a file that failed the probe, and why it failed.
RosterBadLine FirstLineFault(QByteArrayView line, bool fileEmpty)
{
    constexpr qsizetype ShownBytes = 4096;
    const TextEncoding encoding = DetectTextEncoding(line);
    const QByteArrayView text = encoding == TextEncoding::Utf8Bom ? line.sliced(3) : line;
    RosterBadLine bad;
    bad.number = 1;
    bad.text = DecodeText(text.first(std::min(text.size(), ShownBytes)), encoding).text;
    if (fileEmpty)
        bad.fault = RosterFault::EmptyFile;
    else if (text.isEmpty())
        bad.fault = RosterFault::EmptyLine;
    else if (text.contains('\0'))
        bad.fault = RosterFault::NotText;
    else if (text.contains('\t'))
        bad.fault = RosterFault::Tabs;
    else if (bad.text.contains(u'\uFF0C'))
        bad.fault = RosterFault::FullWidthCommas;
    else
        bad.fault = text.contains(',') ? RosterFault::OneComma : RosterFault::NoComma;
    return bad;
}

// What a first read through the file tells before anything is kept: whether
// it is a roster at all (a second comma on its first line), how many lines
// count, and whether it is UTF-8 (a BOM, or non-ASCII bytes that are all
// valid UTF-8) rather than code page 932.
struct RosterSurvey {
    bool readFailed = false;
    bool isCsv = true;
    RosterBadLine badLine; // when it is not
    std::int32_t count = 0;
    bool isUtf8 = false;
};

RosterSurvey SurveyRoster(QIODevice &device)
{
    RosterSurvey survey;
    RosterLineReader probe(device);
    bool firstLine = true;
    bool bom = false;
    bool nonAscii = false;
    bool validUtf8 = true;
    while (const auto line = probe.next()) {
        if (firstLine && !HasSecondComma(*line)) {
            survey.readFailed = probe.failed();
            survey.isCsv = false;
            survey.badLine = FirstLineFault(*line, device.size() == 0);
            return survey;
        }
        if (firstLine)
            bom = line->startsWith(Utf8Bom());
        firstLine = false;
        if (line->contains(','))
            ++survey.count;
        if (!validUtf8)
            continue; // code page 932 for sure; only the count goes on
        if (!nonAscii) {
            for (char c : *line)
                nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
        }
        validUtf8 = IsValidUtf8(*line);
    }
    survey.readFailed = probe.failed();
    survey.isUtf8 = bom || (nonAscii && validUtf8);
    return survey;
}

// The second read: the entries a typed number can find, each number once,
// decoded in the encoding the survey found. None when the read failed.
std::optional<std::vector<RosterEntry>> RosterEntries(QIODevice &device, bool isUtf8)
{
    std::vector<RosterEntry> entries;
    RosterLineReader reader(device);
    std::set<std::int32_t> seen;
    bool first = true;
    while (const auto line = reader.next()) {
        QByteArrayView bytes = *line;
        if (first && bytes.startsWith(Utf8Bom()))
            bytes = bytes.sliced(3);
        first = false;
        const qsizetype comma = bytes.indexOf(',');
        if (comma < 0)
            continue; // not counted, so not stored either
        // A number is ASCII in both encodings: lines that can never be found
        // are passed over before their text is decoded.
        const std::int32_t number = RosterNumberValue(TrimControl(QString::fromLatin1(bytes.first(comma))));
        if (number < 1 || number > HighestNumber || seen.contains(number))
            continue;
        const CsvFieldArray fields
            = SplitCsvLine(DecodeText(bytes, isUtf8 ? TextEncoding::Utf8 : TextEncoding::Cp932).text);
        if (RosterNumberValue(fields[1]) != number)
            continue;
        seen.insert(number);
        entries.push_back({fields[1], fields[3]});
    }
    if (reader.failed())
        return std::nullopt;
    return entries;
}

RosterLoad ReadFailed(RosterLoad load, const QIODevice &device)
{
    load.status = RosterStatus::ReadError;
    load.problem = RosterProblem::ReadFailed;
    load.systemReason = device.errorString();
    return load;
}

RosterLoad ReadRoster(QIODevice &device, const std::function<bool()> &rewind)
{
    RosterLoad load;
    const RosterSurvey survey = SurveyRoster(device);
    load.count = survey.count;
    if (survey.readFailed)
        return ReadFailed(std::move(load), device);
    if (!survey.isCsv) {
        load.status = RosterStatus::NotCsv;
        load.badLine = survey.badLine;
        return load;
    }
    std::optional<std::vector<RosterEntry>> entries;
    if (!rewind() || !(entries = RosterEntries(device, survey.isUtf8)))
        return ReadFailed(std::move(load), device);
    load.entries = std::move(*entries);
    return load;
}

} // namespace

std::optional<QString> RosterFileName(const QString &rosterDir, const QString &gradeText)
{
    if (gradeText == OtherGrade)
        return std::nullopt;
    return rosterDir + gradeText + RosterSuffix;
}

QStringList GradesAlwaysOffered()
{
    return ListedGrades + QStringList{OtherGrade};
}

QStringList OfferedGrades(const QString &rosterDir)
{
    QStringList found;
    // Files only, as RosterFileExists counts them; hidden ones (".dat", the
    // empty grade's) are not offered.
    for (const QFileInfo &entry : FilesNamed(rosterDir, QString(), RosterSuffix, QDir::Files)) {
        const QString name = entry.fileName();
        const QString grade = name.chopped(RosterSuffix.size());
        // The grade whose roster this file is by the naming rule ("その他" has
        // none); a name that a grade cannot hold (a line break) is no grade.
        const std::optional<QString> file = RosterFileName(rosterDir, grade);
        if (file && QFileInfo(*file).fileName() == name && OneLine(grade) == grade
            && !ListedGrades.contains(grade))
            found << grade;
    }
    // As a Japanese reader orders them: digits (full- or half-width) by their
    // value, before kanji.
    QCollator order{QLocale(QLocale::Japanese, QLocale::Japan)};
    order.setNumericMode(true);
    std::sort(found.begin(), found.end(), order);
    return GradesAlwaysOffered() + found;
}

bool RosterFileExists(const QString &path)
{
    // Only a regular file: opening a pipe or a device would wait for ever.
    return QFileInfo(path).isFile();
}

CsvFieldArray SplitCsvLine(const QString &line)
{
    CsvFieldArray fields;
    qsizetype pos = 0;
    for (int index = 1; index <= 4; ++index) {
        const qsizetype comma = line.indexOf(u',', pos);
        if (comma < 0) {
            fields[size_t(index)] = line.mid(pos);
            break;
        }
        fields[size_t(index)] = TrimControl(line.mid(pos, comma - pos));
        pos = comma + 1;
    }
    return fields;
}

RosterLoad LoadRosterFile(const QString &path)
{
    RosterLoad failed;
    failed.status = RosterStatus::ReadError;
    const QFileInfo info(path);
    if (!info.exists()) {
        failed.problem = RosterProblem::Missing;
        return failed;
    }
    if (!info.isFile()) {
        failed.problem = RosterProblem::NotAFile;
        return failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed.problem = file.error() == QFileDevice::PermissionsError ? RosterProblem::NotPermitted
                                                                       : RosterProblem::CannotOpen;
        failed.systemReason = file.errorString();
        return failed;
    }
    return ReadRoster(file, [&file] { return file.seek(0); });
}

RosterLoad ParseRoster(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadRoster(buffer, [&buffer] { return buffer.seek(0); });
}

std::int32_t RosterNumberValue(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return 0;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<QString> LookupName(const std::vector<RosterEntry> &entries, std::int32_t number)
{
    for (const RosterEntry &entry : entries) {
        if (RosterNumberValue(entry.number) == number)
            return entry.name;
    }
    return std::nullopt;
}

std::int32_t NumberFieldValue(const QString &positions)
{
    std::int32_t value = 0;
    bool digitSeen = false;
    for (QChar c : positions) {
        if (c.isDigit() && c.unicode() < 128) {
            digitSeen = true;
            value = value * 10 + (c.unicode() - u'0');
        } else if (digitSeen) {
            return 0; // an empty position after a digit
        }
    }
    return value;
}
