/*
 * Turns the bytes of a desktop entry into an argument list. ParseDesktopEntry picks the keys and
 * resolves their string escapes; DesktopExecArguments splits the Exec text into words and only
 * then fills in the field codes. Because of that order a blank or a quote in the name, the path or
 * the address cannot divide an argument.
 */
#include "DesktopEntry.h"

#include <QByteArray>

namespace {

// The escapes of a string value: \s \n \t \r \\.
QString UnescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has no partner and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            // An unknown escape keeps its backslash, so that \" reaches SplitExec whole and can
            // still mean a quote there.
            out += u'\\';
            out += value[i];
        }
    }
    return out;
}

// The Exec line's words: blanks separate them, double quotes group them,
// and inside quotes a backslash keeps ", `, $ and \ literal.
std::optional<QStringList> SplitExec(const QString &exec)
{
    QStringList words;
    QString word;
    // Tells an empty word from none: "" yields an empty argument, two blanks in a row yield
    // nothing.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1]))
                word += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                word += c;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // With a quote left open the word bounds are unknown, so the caller gets no words and returns
    // an empty list.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

} // namespace

std::optional<DesktopEntry> ParseDesktopEntry(QByteArrayView file)
{
    DesktopEntry entry;
    bool inGroup = false;
    bool hasExec = false;
    for (const QByteArray &rawLine : file.toByteArray().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Another header ends the group, so an Exec under [Desktop Action new] does not
            // replace the main one.
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inGroup || eq < 0)
            continue;
        // Compared whole below: Name[ja] is not Name and is passed over. Of a repeated key the
        // last one counts.
        const QString key = line.left(eq).trimmed();
        const QString value = UnescapeValue(line.mid(eq + 1).trimmed());
        if (key == QStringLiteral("Exec")) {
            entry.exec = value;
            hasExec = true;
        } else if (key == QStringLiteral("Name")) {
            entry.name = value;
        } else if (key == QStringLiteral("Icon")) {
            entry.icon = value;
        }
    }
    if (!hasExec)
        return std::nullopt;
    return entry;
}

QStringList DesktopExecArguments(const DesktopEntry &entry, const QString &entryPath, const QString &url)
{
    const std::optional<QStringList> words = SplitExec(entry.exec);
    // The first word has to be the program; a field code there would put the address or an option
    // in its place.
    if (!words || words->isEmpty() || words->first().isEmpty() || words->first().startsWith(u'%'))
        return {};
    QStringList arguments;
    bool urlPlaced = false;
    for (const QString &word : *words) {
        // Only a word that is nothing but the code takes the address. From --open=%u the code is
        // dropped below, giving --open= and the address as an argument of its own at the end.
        if (word == QStringLiteral("%u") || word == QStringLiteral("%U") || word == QStringLiteral("%f")
            || word == QStringLiteral("%F")) {
            arguments << url;
            urlPlaced = true;
            continue;
        }
        if (word == QStringLiteral("%i")) {
            if (!entry.icon.isEmpty())
                arguments << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            switch (word[++i].unicode()) {
            case u'%':
                expanded += u'%';
                break;
            case u'c':
                expanded += entry.name;
                break;
            case u'k':
                expanded += entryPath;
                break;
            default: // a deprecated or misplaced code stands for nothing
                break;
            }
        }
        // Drops a word such as %d that came to nothing, but keeps an empty argument written as "".
        if (!expanded.isEmpty() || !word.startsWith(u'%'))
            arguments << expanded;
    }
    if (!urlPlaced)
        arguments << url;
    return arguments;
}
