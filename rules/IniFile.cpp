#include "IniFile.h"

#include "rules/BesideProgram.h"
#include "rules/FolderPath.h"
#include "rules/Session.h"
#include "rules/TextCleaning.h"
#include "rules/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <vector>

namespace {

const QString DirectorySection = QStringLiteral("Directory");
const QString RosterDirKey = QStringLiteral("名簿Dir");
const QString ResultsDirKey = QStringLiteral("結果Dir");

struct RawLine {
    QByteArray body;      // without its line break
    QByteArray lineBreak; // "\r\n", "\n" or empty at the end of the file
};

std::vector<RawLine> SplitLines(QByteArrayView bytes)
{
    std::vector<RawLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.push_back({bytes.sliced(start).toByteArray(), {}});
            break;
        }
        qsizetype end = lf;
        QByteArray lineBreak("\n");
        if (end > start && bytes[end - 1] == '\r') {
            --end;
            lineBreak = "\r\n";
        }
        lines.push_back({bytes.sliced(start, end - start).toByteArray(), lineBreak});
        start = lf + 1;
    }
    return lines;
}

std::optional<QString> SectionName(const QString &line)
{
    const QString t = TrimControl(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return TrimControl(t.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> ParseKeyLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    QString value = TrimControl(line.mid(eq + 1));
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return KeyLine{TrimControl(line.left(eq)), value};
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the entry lies: the first section of that name, and the key in it.
struct Location {
    std::optional<size_t> section; // index of the section header line
    std::optional<size_t> key;     // index of the key line
    size_t sectionEnd = 0;         // one past the section's last non-blank line
};

Location Locate(const std::vector<QString> &texts, const QString &section, const QString &key)
{
    Location where;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto name = SectionName(texts[i]);
        if (!where.section) {
            if (name && SameName(*name, section)) {
                where.section = i;
                where.sectionEnd = i + 1;
            }
            continue;
        }
        if (name)
            break;
        if (!TrimControl(texts[i]).isEmpty())
            where.sectionEnd = i + 1;
        const auto entry = ParseKeyLine(texts[i]);
        if (entry && SameName(entry->key, key)) {
            where.key = i;
            break;
        }
    }
    return where;
}

std::vector<QString> DecodeLines(const std::vector<RawLine> &lines, TextEncoding encoding, bool *broken)
{
    std::vector<QString> texts;
    texts.reserve(lines.size());
    for (const RawLine &line : lines) {
        DecodedText decoded = DecodeText(line.body, encoding);
        if (broken && decoded.broken)
            *broken = true;
        texts.push_back(std::move(decoded.text));
    }
    return texts;
}

QString CutToBytes(const QString &value, TextEncoding encoding, int maxBytes)
{
    QString cut;
    int used = 0;
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype len = value[i].isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QString ch = value.mid(i, len);
        const auto bytes = EncodeText(ch, encoding);
        const int size = bytes ? int(bytes->size()) : 2;
        if (used + size > maxBytes)
            break;
        used += size;
        cut += ch;
        i += len;
    }
    return cut;
}

// The file's lines without its BOM, and the encoding to decode them with.
struct IniBody {
    QByteArrayView lines;
    TextEncoding lineEncoding;
};

IniBody Body(QByteArrayView file, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8Bom)
        return {file.sliced(3), TextEncoding::Utf8};
    return {file, encoding};
}

QString EntryLine(const QString &key, const QString &value)
{
    const bool needsQuotes
        = value != TrimControl(value) || (value.size() >= 2 && value.front() == u'"' && value.back() == u'"');
    return key + u'=' + (needsQuotes ? u'"' + value + u'"' : value);
}

} // namespace

std::optional<QString> ReadIniValue(QByteArrayView file, const QString &section, const QString &key,
                                    int maxBytes)
{
    const TextEncoding encoding = DetectTextEncoding(file);
    const IniBody body = Body(file, encoding);
    const std::vector<QString> texts = DecodeLines(SplitLines(body.lines), body.lineEncoding, nullptr);
    const Location where = Locate(texts, section, key);
    if (!where.key)
        return std::nullopt;
    return CutToBytes(ParseKeyLine(texts[*where.key])->value, encoding, maxBytes);
}

std::optional<QByteArray> WriteIniValue(QByteArrayView file, const QString &section, const QString &key,
                                        const QString &value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        return std::nullopt;

    TextEncoding encoding = DetectTextEncoding(file);
    const IniBody body = Body(file, encoding);
    std::vector<RawLine> lines = SplitLines(body.lines);
    bool broken = false;
    std::vector<QString> texts = DecodeLines(lines, body.lineEncoding, &broken);

    const QString entry = EntryLine(key, value);
    if (!EncodeText(entry, encoding) || !EncodeText(u'[' + section + u']', encoding)) {
        // Code page 932 cannot hold the value: the file becomes UTF-8, which
        // is only possible when all its lines can be carried over intact.
        if (encoding != TextEncoding::Cp932 || broken || !EncodeText(entry, TextEncoding::Utf8))
            return std::nullopt;
        encoding = TextEncoding::Utf8Bom;
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i].body = *EncodeText(texts[i], encoding);
    }
    const auto encode = [encoding](const QString &text) { return *EncodeText(text, encoding); };

    const bool crlf = lines.empty() || file.contains("\r\n");
    const QByteArray lineBreak = crlf ? "\r\n" : "\n";
    const Location where = Locate(texts, section, key);
    if (where.key) {
        lines[*where.key].body = encode(entry);
    } else if (where.section) {
        auto at = lines.begin() + static_cast<std::ptrdiff_t>(where.sectionEnd);
        if (at == lines.end() && !lines.empty() && lines.back().lineBreak.isEmpty())
            lines.back().lineBreak = lineBreak;
        lines.insert(at, RawLine{encode(entry), lineBreak});
    } else {
        if (!lines.empty() && lines.back().lineBreak.isEmpty())
            lines.back().lineBreak = lineBreak;
        lines.push_back({encode(u'[' + section + u']'), lineBreak});
        lines.push_back({encode(entry), lineBreak});
    }

    QByteArray out;
    if (encoding == TextEncoding::Utf8Bom)
        out += Utf8Bom();
    for (const RawLine &line : lines)
        out += line.body + line.lineBreak;
    return out;
}

SettingsLocation ChooseSettingsLocation(const QString &programPath, bool programFolderWritable,
                                        const QString &configHome, const QString &documentsDir,
                                        const QString &dataHome)
{
    if (programFolderWritable)
        return {BesideProgram(programPath, QStringLiteral(".ini")),
                WithTrailingSeparator(QFileInfo(programPath).path()),
                WithTrailingSeparator(BesideProgram(programPath, QStringLiteral("-data")))};
    return {QDir(configHome).filePath(QStringLiteral("miltoa/miltoa.ini")),
            WithTrailingSeparator(documentsDir),
            WithTrailingSeparator(QDir(dataHome).filePath(QStringLiteral("miltoa")))};
}

SettingsLocation ProgramSettingsLocation()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString folder = QFileInfo(program).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return ChooseSettingsLocation(program, QFileInfo(folder).isWritable(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                  QFileInfo(documents).isDir() ? documents : QDir::homePath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

std::optional<QByteArray> FileSettingsStorage::readWhole(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (file.size() > IniFileMaxBytes) {
        m_lastError = EFBIG;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = errno;
        return std::nullopt;
    }
    const qint64 expected = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != expected) {
        m_lastError = errno;
        return std::nullopt;
    }
    return bytes;
}

bool FileSettingsStorage::replace(const QString &path, const QByteArray &bytes)
{
    // No direct-write fallback: where no temporary file can be made beside
    // the file, writing in place could leave it cut short.
    // The configuration folder may not exist yet on a first start.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    // errno is taken right after the call that failed, before any cleanup.
    // Unbuffered, so that a failing write is seen here: QSaveFile misses an
    // error in the final flush of its buffer and would rename a cut file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_lastError = errno;
        return false;
    }
    if (out.write(bytes) != bytes.size()) {
        m_lastError = errno;
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool SaveDirectories(const QString &iniPath, const QString &rosterDir, const QString &resultsDir,
                     SettingsStorage &storage)
{
    const std::optional<QByteArray> current = storage.readWhole(iniPath);
    if (!current)
        return false;
    auto updated = WriteIniValue(*current, DirectorySection, RosterDirKey, rosterDir);
    if (updated && !resultsDir.isEmpty())
        updated = WriteIniValue(*updated, DirectorySection, ResultsDirKey, resultsDir);
    if (!updated)
        return false;
    if (*updated == *current)
        return true;
    return storage.replace(iniPath, *updated);
}

bool SaveRosterDir(const QString &iniPath, const QString &rosterDir, SettingsStorage &storage)
{
    return SaveDirectories(iniPath, rosterDir, QString(), storage);
}

bool SaveRosterDir(const QString &iniPath, const QString &rosterDir)
{
    FileSettingsStorage files;
    return SaveRosterDir(iniPath, rosterDir, files);
}

namespace {

// The settings file's bytes; none when it is missing or cannot be read whole.
QByteArray SettingsBytes(const QString &iniPath)
{
    FileSettingsStorage files;
    return files.readWhole(iniPath).value_or(QByteArray());
}

QString RosterDirIn(QByteArrayView settings, const QString &defaultDir)
{
    // A blank value would make the roster folder "/" and the results folder "/結果".
    const auto stored = ReadIniValue(settings, DirectorySection, RosterDirKey);
    return WithTrailingSeparator(stored && !TrimControl(*stored).isEmpty() ? *stored : defaultDir);
}

QString ResultsDirIn(QByteArrayView settings)
{
    const auto stored = ReadIniValue(settings, DirectorySection, ResultsDirKey);
    return stored && !TrimControl(*stored).isEmpty() ? WithTrailingSeparator(*stored) : QString();
}

} // namespace

QString LoadRosterDir(const QString &iniPath, const QString &defaultDir)
{
    return RosterDirIn(SettingsBytes(iniPath), defaultDir);
}

QString LoadResultsDir(const QString &iniPath)
{
    return ResultsDirIn(SettingsBytes(iniPath));
}

void LoadSettings(Session &session, const SettingsLocation &location)
{
    // One reading of the file for both folders.
    const QByteArray settings = SettingsBytes(location.iniPath);
    session.rosterDir = RosterDirIn(settings, location.defaultRosterDir);
    session.resultsDir = ResultsDirIn(settings);
}

std::optional<StorageError> SaveSettings(const Session &session, const SettingsLocation &location)
{
    FileSettingsStorage files;
    if (SaveDirectories(location.iniPath, session.rosterDir, session.resultsDir, files))
        return std::nullopt;
    return StorageError{StorageError::Step::Replace, QDir::toNativeSeparators(location.iniPath),
                        files.lastError()};
}
