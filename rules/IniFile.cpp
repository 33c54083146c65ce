/*
 * Reads or sets one value in an INI file held as bytes. Both ways begin alike: detect the
 * encoding, set the BOM aside, split the raw lines, decode each into a text, and let Locate find
 * the entry. Lines and texts share their indexes, so a place found in the texts is also the place
 * of the bytes to change. Writing replaces or inserts a line and joins all of them again, each
 * with its own line break.
 */
#include "IniFile.h"

#include "rules/TextCleaning.h"
#include "rules/TextCodec.h"

#include <vector>

namespace {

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
        // Only a \r directly before the \n belongs to the break; any other stays in the body.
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
    // For [Run] close is 4, so 3 characters are taken. Without a ] the length -1 takes the rest,
    // and [Run still opens the section Run.
    return TrimControl(t.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyLine {
    QString key;
    QString value;
};

// The first = divides the line, so a value may hold more of them. A leading ; has no special
// meaning here: ;Size=3 has the key ;Size and does not match Size.
std::optional<KeyLine> ParseKeyLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    QString value = TrimControl(line.mid(eq + 1));
    // One pair of quotes comes off after the trimming, so blanks inside them survive. EntryLine
    // relies on this.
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
        // Any further header ends the search, even one of the same name, so keys in a repeated
        // section are not seen.
        if (name)
            break;
        // Blank lines do not move the end, so a new key lands above the gap before the next
        // section: header at 4, key at 5, blank at 6 give 6.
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
        // A surrogate pair is measured and kept as one character, never halved.
        const qsizetype len = value[i].isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QString ch = value.mid(i, len);
        const auto bytes = EncodeText(ch, encoding);
        const int size = bytes ? int(bytes->size()) : 2;
        // With 5 bytes and characters of 3 bytes, the second would reach 6, so one is kept.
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
    // Left in place, the BOM would stick to the first line and hide a section header there.
    // WriteIniValue puts it back.
    if (encoding == TextEncoding::Utf8Bom)
        return {file.sliced(3), TextEncoding::Utf8};
    return {file, encoding};
}

QString EntryLine(const QString &key, const QString &value)
{
    // Quotes go on where reading would otherwise change the value: "a" with its own quotes is
    // written as ""a"", and ParseKeyLine takes off just the outer pair.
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
    // Locate sets key only where ParseKeyLine gave a result, so this one has a value.
    return CutToBytes(ParseKeyLine(texts[*where.key])->value, encoding, maxBytes);
}

std::optional<QByteArray> WriteIniValue(QByteArrayView file, const QString &section, const QString &key,
                                        const QString &value)
{
    // A line break would cut the entry in two, and the rest could pass for another key or section.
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
        // Every line is encoded anew, not just the entry, since the file is decoded with one
        // encoding throughout.
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i].body = *EncodeText(texts[i], encoding);
    }
    // Copies encoding, so it has to come after the change to UTF-8 above.
    const auto encode = [encoding](const QString &text) { return *EncodeText(text, encoding); };

    // One CRLF anywhere decides the break for added lines, and an empty file gets CRLF. A replaced
    // line keeps its own.
    const bool crlf = lines.empty() || file.contains("\r\n");
    const QByteArray lineBreak = crlf ? "\r\n" : "\n";
    const Location where = Locate(texts, section, key);
    if (where.key) {
        lines[*where.key].body = encode(entry);
    } else if (where.section) {
        auto at = lines.begin() + static_cast<std::ptrdiff_t>(where.sectionEnd);
        // Without this the new entry would run on from an unfinished last line.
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
