// Fuzzes the settings reader and writer: for any file, writing a new roster
// folder and reading it back gives that folder (cut to 2047 bytes), and every
// other line of the file is still there.

#include "rules/IniFile.h"
#include "rules/TextCodec.h"

#include <QList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<QByteArray> Lines(QByteArrayView bytes)
{
    std::vector<QByteArray> lines;
    for (const QByteArray &line : bytes.toByteArray().split('\n'))
        lines.push_back(line);
    return lines;
}

// A line without the CRs before its LF: the last line of a file may gain a
// line break when the entry is appended after it.
QByteArray Chomp(QByteArray line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// After writing, the file is the one before with at most one line replaced
// and a few lines added in one place (a section header, the entry, the line
// break that the last line gains): the rest is the same, in the same order.
bool KeepsOtherLines(const std::vector<QByteArray> &before, const std::vector<QByteArray> &after)
{
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && Chomp(before[prefix]) == Chomp(after[prefix]))
        ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && Chomp(before[before.size() - 1 - suffix]) == Chomp(after[after.size() - 1 - suffix]))
        ++suffix;
    return before.size() - prefix - suffix <= 1 && after.size() - prefix - suffix <= 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The file, then the new value after the last NUL.
    const qsizetype split = input.lastIndexOf('\0');
    const QByteArray file = split < 0 ? input : input.left(split);
    const QString value
        = split < 0 ? QStringLiteral("/home/先生/名簿/") : QString::fromUtf8(input.mid(split + 1));
    const QString section = QStringLiteral("Directory");
    const QString key = QStringLiteral("名簿Dir");

    (void)ReadIniValue(file, section, key);
    const auto written = WriteIniValue(file, section, key, value);
    if (!written)
        return 0;
    const auto readBack = ReadIniValue(*written, section, key);
    if (!readBack)
        std::abort();
    const bool fits = EncodeText(value, TextEncoding::Utf8)->size() <= IniValueMaxBytes;
    if (fits ? *readBack != value : !value.startsWith(*readBack))
        std::abort();

    const bool sameEncoding = written->startsWith(Utf8Bom()) == file.startsWith(Utf8Bom());
    if (sameEncoding) {
        if (!KeepsOtherLines(Lines(file), Lines(*written)))
            std::abort();
    } else {
        const TextEncoding before = DetectTextEncoding(file);
        const auto text
            = [](QByteArrayView bytes, TextEncoding e) { return DecodeText(bytes, e).text.toUtf8(); };
        if (!KeepsOtherLines(Lines(text(file, before)), Lines(text(*written, TextEncoding::Utf8Bom))))
            std::abort();
    }
    return 0;
}
