#include "ResponseClock.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Rounds half to even (NaN gives 0) and keeps the result within +-2^62, so
// that the difference of two such values cannot overflow.
std::int64_t RoundToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 4.6e18;
    if (value >= limit)
        return static_cast<std::int64_t>(limit);
    if (value <= -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(std::nearbyint(value));
}

} // namespace

std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<std::int64_t> EventStampToMonotonicNs(std::uint32_t stampMs, std::int64_t nowNs)
{
    constexpr std::int64_t NsPerMs = 1'000'000;
    const std::int64_t nowMs = nowNs / NsPerMs;
    // Unsigned 32-bit difference: right across the stamp's wrap-around.
    const std::uint32_t ageMs = static_cast<std::uint32_t>(nowMs) - stampMs;
    if (ageMs > MaxEventAgeMs)
        return std::nullopt;
    const std::int64_t stampNs = (nowMs - std::int64_t(ageMs)) * NsPerMs + NsPerMs / 2;
    return std::min(stampNs, nowNs);
}

std::optional<std::int64_t> PresentationStampToMonotonicNs(std::uint64_t stampUs, std::int64_t nowNs)
{
    constexpr std::uint64_t NsPerUs = 1'000;
    if (nowNs < 0 || stampUs > std::uint64_t(nowNs) / NsPerUs)
        return std::nullopt;
    const std::int64_t stampNs = std::int64_t(stampUs * NsPerUs);
    if (nowNs - stampNs > MaxPresentationAgeMs * 1'000'000)
        return std::nullopt;
    return stampNs;
}

std::optional<std::int64_t> PresentationFeedbackToMonotonicNs(const PresentationFeedback &feedback,
                                                              std::uint32_t clockId, std::int64_t nowNs)
{
    constexpr std::int64_t NsPerSecond = 1'000'000'000;
    if (!feedback.presented || clockId != MonotonicClockId || feedback.nanoseconds >= NsPerSecond)
        return std::nullopt;
    const std::uint64_t seconds = std::uint64_t(feedback.secondsHigh) << 32 | feedback.secondsLow;
    // Checked before multiplying: no monotonic reading comes near 2^63 ns.
    if (nowNs < 0 || seconds > std::uint64_t(nowNs / NsPerSecond))
        return std::nullopt;
    const std::int64_t stampNs = std::int64_t(seconds) * NsPerSecond + feedback.nanoseconds;
    if (stampNs > nowNs || nowNs - stampNs > MaxPresentationAgeMs * 1'000'000)
        return std::nullopt;
    return stampNs;
}

double OleDateFromMsSinceEpochLocal(std::int64_t msSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / double(MsPerDay);
}

ClockAnchor AnchorClock()
{
    // The monotonic clock first, then the wall clock: this order keeps the
    // anchor's wall time at or after its count.
    ClockAnchor anchor;
    anchor.BaseCount = MonotonicNs();
    anchor.BaseTime = OleDateFromMsSinceEpochLocal(QDateTime::currentMSecsSinceEpoch());
    return anchor;
}

double ReadingAt(const ClockAnchor &anchor, std::int64_t countNs)
{
    const long double elapsed = static_cast<long double>(countNs - anchor.BaseCount);
    return static_cast<double>(anchor.BaseTime + elapsed / (1e9L * 86400.0L));
}

double HighResNow(const ClockAnchor &anchor)
{
    return ReadingAt(anchor, MonotonicNs());
}

std::int64_t MsOfDay(double reading)
{
    const std::int64_t m = RoundToInt64(reading * double(MsPerDay));
    return m % MsPerDay;
}

std::int32_t TrialTime(double startTime, double clickTime)
{
    // The elapsed time is rounded once: rounding each reading first would
    // add up to a millisecond of its own to every trial, and a press stamped
    // in the middle of its millisecond would always sit on a rounding tie.
    // Counting elapsed time also runs on right across midnight.
    const std::int64_t elapsed = RoundToInt64((clickTime - startTime) * double(MsPerDay));
    constexpr std::int64_t hi = MaxTrialTimeMs;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::clamp(elapsed, lo, hi));
}
