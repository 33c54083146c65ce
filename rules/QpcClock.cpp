#include "QpcClock.h"

namespace {

constexpr std::int64_t HundredNsPerSecond = 10'000'000;

} // namespace

std::int64_t QpcTicksTo100ns(std::int64_t ticks, std::int64_t ticksPerSecond)
{
    // Whole seconds and the rest apart: ticks * 10^7 would overflow after
    // a day's count of a 10 MHz counter.
    return ticks / ticksPerSecond * HundredNsPerSecond
        + ticks % ticksPerSecond * HundredNsPerSecond / ticksPerSecond;
}

std::optional<std::int64_t> QpcMomentToProgramNs(std::int64_t thenTicks, std::int64_t nowTicks,
                                                 std::int64_t ticksPerSecond, std::int64_t nowNs,
                                                 std::int64_t maxAgeNs)
{
    if (ticksPerSecond <= 0 || thenTicks < 0 || thenTicks > nowTicks)
        return std::nullopt;
    const std::int64_t age100ns = QpcTicksTo100ns(nowTicks - thenTicks, ticksPerSecond);
    if (age100ns > maxAgeNs / 100)
        return std::nullopt;
    return nowNs - age100ns * 100;
}
