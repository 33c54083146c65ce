// Fuzzes the roster reader: decoding, the validity probe, both passes with
// their stop condition, field splitting and the lookup of a typed number.

#include "rules/Roster.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const RosterLoad load = ParseRoster(bytes);
    if (load.status != RosterStatus::Loaded && !load.entries.empty())
        std::abort();
    // Never more entries than the roster's size.
    if (load.count < 0 || load.entries.size() > static_cast<size_t>(load.count))
        std::abort();
    const int typed = size >= 2 ? (data[0] << 8 | data[1]) % 10000 : 0;
    if (const auto name = LookupName(load.entries, typed); name && typed == 0)
        std::abort(); // 0 is no number
    const QString positions = QString::fromLatin1(bytes.left(4));
    const std::int32_t value = NumberFieldValue(positions);
    if (value < 0 || value > 9999)
        std::abort();
    const CsvFieldArray fields = SplitCsvLine(QString::fromUtf8(bytes));
    (void)fields;
    return 0;
}
