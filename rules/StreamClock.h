#pragma once
// When a frame of a sound stream is heard, from the sound server's reports
// of which frame it was playing at a moment. A server that takes a stream's
// data a block at a time (PipeWire takes a whole graph cycle's worth)
// counts the block as played as soon as it has taken it, so its reports run
// up to a block ahead of the frame really heard, never behind. The stream's
// time line is then the latest that any recent report allows: reports taken
// at moments spread over the block cycle include some from just before a
// block is taken, where the count is right.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

class StreamClock
{
public:
    // Reports older than this (before the newest) are dropped: long enough
    // for many reports, short enough that a sound card's clock, running a
    // little fast or slow against the computer's, drifts by far less than a
    // millisecond.
    static constexpr std::int64_t WindowNs = 2'000'000'000;
    static constexpr std::size_t MaxReports = 512;

    explicit StreamClock(int rate)
        : m_rate(rate)
    {
    }

    // The stream was playing frame at atNs on the monotonic clock.
    void report(std::int64_t atNs, std::int64_t frame);
    // When frame is heard on the monotonic clock; none before a report.
    std::optional<std::int64_t> frameTimeNs(std::int64_t frame) const;

private:
    int m_rate;
    std::deque<std::pair<std::int64_t, std::int64_t>> m_reports; // (at, frame), oldest first
};
