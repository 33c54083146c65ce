#pragma once
// When a frame of a sound stream is heard, from the sound server's reports
// of which frame was being heard at a moment (the device's own buffer, as
// the server reports it, already taken off: see HeardFrame).
//
// Two kinds of server. One that takes a stream's data a block at a time
// (PipeWire takes a whole graph cycle's worth) counts the block as played
// as soon as it has taken it, so its reports run up to a block ahead of the
// frame really heard, never behind: the stream's time line is then the
// latest that any recent report allows, since reports taken at moments
// spread over the block cycle include some from just before a block is
// taken, where the count is right. A reply held up in a busy server can
// carry a count a cycle old, behind the frame really heard: its time line
// then stands alone above the others, which crowd below the true one, and
// is passed over. One that counts exactly (PulseAudio)
// scatters its reports a little both ways around the time line: the median
// of the recent reports is taken.
//
// No time comes from a stale report: when the newest report is older than
// MaxReportAgeNs, the server or the stream has stopped answering, and
// nothing is known of when a frame will be heard.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

class StreamClock
{
public:
    enum class Reports { RunAhead, Exact };

    // Reports older than this (before the newest) are dropped: long enough
    // for many reports, short enough that a sound card's clock, running a
    // little fast or slow against the computer's, drifts by far less than a
    // millisecond.
    static constexpr std::int64_t WindowNs = 2'000'000'000;
    static constexpr std::size_t MaxReports = 512;
    // The server is asked every 10 to 20 ms; five missed answers mean it
    // has stopped.
    static constexpr std::int64_t MaxReportAgeNs = 100'000'000;
    // A time line this far above the next latest one is a held-up reply
    // (RunAhead): a window's 100 to 200 reports leave the latest ones about
    // a cycle / 150 apart. Looked for only among enough reports, and only a
    // few of them.
    static constexpr std::int64_t HeldUpGapNs = 1'000'000;
    static constexpr std::size_t ReportsToJudgeHeldUp = 20;
    static constexpr std::size_t MaxHeldUp = 3;

    StreamClock(int rate, Reports kind)
        : m_rate(rate)
        , m_kind(kind)
    {
    }

    // The stream was playing frame at atNs on the monotonic clock.
    void report(std::int64_t atNs, std::int64_t frame);
    // The stream's frames no longer follow the time line of the reports so
    // far (it was restarted, ran dry or was suspended).
    void restart();
    void setReports(Reports kind) { m_kind = kind; }
    void setRate(int rate) { m_rate = rate; }
    // When frame is heard on the monotonic clock, as known at nowNs; none
    // without a report of the last MaxReportAgeNs.
    std::optional<std::int64_t> frameTimeNs(std::int64_t frame, std::int64_t nowNs) const;
    // The frame the newest report says was being heard; none before one.
    std::optional<std::int64_t> newestFrame() const;

private:
    int m_rate;
    Reports m_kind;
    std::deque<std::pair<std::int64_t, std::int64_t>> m_reports; // (at, frame), oldest first
};

// The frame being heard at a report's moment: the server has taken
// readIndexBytes of the stream, and the device (with anything the server
// holds after the stream) still holds deviceDelayUs of sound before it is
// heard. The device's delay is counted here and only here.
std::int64_t HeardFrame(std::int64_t readIndexBytes, std::int64_t deviceDelayUs, int frameBytes, int rate);
