// Fuzzes the rules that take outside values: time texts, times of day and
// trial times over the whole range of their inputs.

#include "rules/NumberTexts.h"
#include "rules/ResponseClock.h"
#include "rules/RunTimes.h"
#include "rules/WaitSequence.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // 32 bytes are needed: ms at 0, start at 4, click at 12, wide at 20 and n at 28.
    if (size < 4 + 8 + 8 + 8 + 4)
        return 0;
    std::int32_t ms;
    double start, click;
    std::int64_t wide;
    std::uint32_t n;
    // Copied because data need not be aligned; the doubles may turn out to be NaN or infinite.
    std::memcpy(&ms, data, 4);
    std::memcpy(&start, data + 4, 8);
    std::memcpy(&click, data + 12, 8);
    std::memcpy(&wide, data + 20, 8);
    std::memcpy(&n, data + 28, 4);

    const QString text = TimeText(ms);
    if (!text.endsWith(QStringLiteral("m秒")))
        std::abort();
    for (double reading : {start, click}) {
        const std::int64_t m = MsOfDay(reading);
        // The remainder keeps the reading's sign, so a negative reading may give a negative time.
        if (m <= -MsPerDay || m >= MsPerDay)
            std::abort();
    }
    (void)TrialTime(start, click);
    (void)IntToZenkaku(wide);
    TrialTimeArray times{};
    // Only whole values are taken: 40 bytes of input fill two times and leave three at 0.
    for (size_t i = 0; i < times.size() && 32 + 4 * (i + 1) <= size; ++i)
        std::memcpy(&times[i], data + 32 + 4 * i, 4);
    (void)RunAverageText(times);
    // RandomBelow takes an int, so n must be positive and fit in 31 bits.
    if (n > 0 && n <= 0x7fffffff) {
        WaitSequence waits;
        waits.setState(n);
        const int draw = waits.RandomBelow(static_cast<int>(n));
        if (draw < 0 || static_cast<std::uint32_t>(draw) >= n)
            std::abort();
    }
    return 0;
}
