#include "AudioClockReading.h"

#include "rules/StreamClock.h"

#include <limits>

namespace {

constexpr std::int64_t NsPerSecond = 1'000'000'000;

} // namespace

std::optional<HeardReport> HeardAtReading(const AudioClockReading &reading, std::uint64_t frequency, int rate,
                                          std::int64_t qpcNowTicks, std::int64_t qpcTicksPerSecond,
                                          std::int64_t nowNs)
{
    if (frequency == 0 || frequency > MaxAudioClockFrequency || rate <= 0 || qpcTicksPerSecond <= 0
        || qpcNowTicks < 0 || reading.qpcPosition > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const std::int64_t age100ns
        = QpcTicksTo100ns(qpcNowTicks, qpcTicksPerSecond) - std::int64_t(reading.qpcPosition);
    if (age100ns < 0 || age100ns > StreamClock::MaxReportAgeNs / 100)
        return std::nullopt;
    // position * rate / frequency in frames, whole seconds and the rest
    // apart, so that no product passes frequency * max(rate, 10^9).
    const std::uint64_t seconds = reading.position / frequency;
    const std::uint64_t restTimesRate = reading.position % frequency * std::uint64_t(rate);
    if (seconds > std::uint64_t(std::numeric_limits<std::int64_t>::max() / rate))
        return std::nullopt;
    HeardReport report;
    report.frame = std::int64_t(seconds) * rate + std::int64_t(restTimesRate / frequency);
    // The position lies this far into its frame: its start came that much
    // earlier.
    const std::uint64_t perSecond = frequency * std::uint64_t(rate);
    const std::uint64_t intoFrameNs = (restTimesRate % frequency * NsPerSecond + perSecond / 2) / perSecond;
    report.atNs = nowNs - age100ns * 100 - std::int64_t(intoFrameNs);
    return report;
}
