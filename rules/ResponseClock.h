#pragma once
// The response clock. Trial times must come from a clock that never jumps
// (monotonic), is read without allocation or I/O, and resolves far below a
// millisecond: std::chrono::steady_clock. Readings are OLE Automation dates
// (days since 1899-12-30 00:00 local time), anchored once to the local date
// and time, so a change of the system clock never disturbs a trial.

#include <cstdint>
#include <limits>
#include <optional>

struct ClockAnchor {
    std::int64_t BaseCount = 0; // monotonic clock at the anchoring, nanoseconds
    double BaseTime = 0;        // local date and time at the anchoring
};

// The monotonic clock (steady_clock) in nanoseconds.
std::int64_t MonotonicNs();
// Reads the monotonic clock, then the local time.
ClockAnchor AnchorClock();
// The current reading against an anchor. No allocation, one clock call.
double HighResNow(const ClockAnchor &anchor);
// Pure form of HighResNow for tests: the reading for a monotonic count.
double ReadingAt(const ClockAnchor &anchor, std::int64_t countNs);
// Local date-time (whole milliseconds since the epoch) to an OLE date.
double OleDateFromMsSinceEpochLocal(std::int64_t msSinceEpoch);

constexpr std::int64_t MsPerDay = 86'400'000;
// Time of day of a reading in whole milliseconds, 0 .. 86,399,999.
std::int64_t MsOfDay(double reading);
// The longest trial time there is: longer elapsed times are held at it.
constexpr std::int32_t MaxTrialTimeMs = std::numeric_limits<std::int32_t>::max();
// Elapsed time from onset to press in whole milliseconds (rounded, halves to
// even), also across local midnight.
std::int32_t TrialTime(double startTime, double clickTime);

// The display server stamps input events with its own reading of the
// monotonic clock in whole milliseconds, 32 bits wide. The stamp on the
// monotonic clock in nanoseconds, given the clock now: the middle of the
// stamped millisecond (the truncation loses half of one on average), never
// after now. None when the stamp lies more than MaxEventAgeMs in the past or
// at all in the future: then it is not on this clock.
constexpr std::int64_t MaxEventAgeMs = 10'000;
std::optional<std::int64_t> EventStampToMonotonicNs(std::uint32_t stampMs, std::int64_t nowNs);

// The display server reports a presented frame with the monotonic clock's
// reading in microseconds (the refresh it went out at). That time in
// nanoseconds, given the clock now; none when it lies in the future or more
// than MaxPresentationAgeMs in the past: then it is not on this clock.
constexpr std::int64_t MaxPresentationAgeMs = 1'000;
std::optional<std::int64_t> PresentationStampToMonotonicNs(std::uint64_t stampUs, std::int64_t nowNs);

// A Wayland compositor names the clock of its presentation times by its
// clockid_t; Linux's CLOCK_MONOTONIC is 1.
constexpr std::uint32_t MonotonicClockId = 1;

// A compositor's feedback on one committed frame: when it was presented
// (seconds in two 32-bit halves, and nanoseconds), or that it was discarded.
struct PresentationFeedback {
    bool presented = false;
    std::uint32_t secondsHigh = 0;
    std::uint32_t secondsLow = 0;
    std::uint32_t nanoseconds = 0;
};

// That presentation time on the monotonic clock in nanoseconds, given the
// compositor's clock and the clock now; none for a discarded frame, another
// clock, or a time in the future or more than MaxPresentationAgeMs past.
std::optional<std::int64_t> PresentationFeedbackToMonotonicNs(const PresentationFeedback &feedback,
                                                              std::uint32_t clockId, std::int64_t nowNs);

// The clock as the run protocol reads it; tests give it fake time.
class ResponseClock
{
public:
    virtual ~ResponseClock() = default;
    // A reading now.
    virtual double now() = 0;
    // The reading for a moment on the monotonic clock (an event's stamp).
    virtual double readingAt(std::int64_t monotonicNs) = 0;
};

// The real clock, anchored when it is made (once, at program start).
class SteadyResponseClock final : public ResponseClock
{
public:
    SteadyResponseClock()
        : m_anchor(AnchorClock())
    {
    }
    double now() override { return HighResNow(m_anchor); }
    double readingAt(std::int64_t monotonicNs) override { return ReadingAt(m_anchor, monotonicNs); }

private:
    ClockAnchor m_anchor;
};
