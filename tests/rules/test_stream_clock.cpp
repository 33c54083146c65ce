// The stream clock: a frame's time from reports that run up to a block
// ahead of the frame really heard.

#include "rules/StreamClock.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int Rate = 48000;
constexpr std::int64_t Ms = 1'000'000;

// A stream whose frame 0 is heard at 5 s, reported by a server that counts
// a block as played the moment its cycle takes it.
std::int64_t BlockReport(std::int64_t atNs, std::int64_t block)
{
    const std::int64_t heard = (atNs - 5'000 * Ms) * Rate / 1'000'000'000;
    return (heard / block + 1) * block;
}

TEST(StreamClock, ReportsAtRandomMomentsFindTheFramesRealTime)
{
    // PipeWire's cycles of 256 and 1024 frames, and a server whose count is
    // exact (PulseAudio's, with its sink latency taken off).
    for (const std::int64_t block : {256, 1024, 1}) {
        StreamClock clock(Rate);
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int64_t> gap(10 * Ms, 20 * Ms);
        std::int64_t at = 6'000 * Ms;
        for (; at < 8'000 * Ms; at += gap(random))
            clock.report(at, BlockReport(at, block));
        const std::int64_t frame = (at - 5'000 * Ms) / 1000 * Rate / 1'000'000 + 4800;
        const std::int64_t truth = 5'000 * Ms + frame * 1'000'000'000 / Rate;
        ASSERT_TRUE(clock.frameTimeNs(frame));
        EXPECT_NEAR(double(*clock.frameTimeNs(frame)), double(truth), 0.5 * Ms) << block;
        // One report alone is up to a block early.
        StreamClock once(Rate);
        once.report(at, BlockReport(at, block));
        EXPECT_LE(*once.frameTimeNs(frame), truth + 1) << block;
        EXPECT_GE(*once.frameTimeNs(frame), truth - block * 1'000'000'000 / Rate - 1) << block;
    }
}

TEST(StreamClock, OnlyRecentReportsCount)
{
    StreamClock clock(Rate);
    EXPECT_FALSE(clock.frameTimeNs(0));
    // The report that allows the latest time wins over one a block ahead...
    clock.report(1'000 * Ms, 48'000);         // frame 96,000 heard at 2,000 ms
    clock.report(1'500 * Ms, 72'000 + 4'800); // ... or at 1,900 ms
    EXPECT_EQ(clock.frameTimeNs(96'000), 2'000 * Ms);
    // ... as long as it is recent: the stream's clock may have moved since.
    clock.report(1'500 * Ms + StreamClock::WindowNs + 100 * Ms, 177'600); // 1,900 ms again
    EXPECT_EQ(clock.frameTimeNs(96'000), 1'900 * Ms);
}

} // namespace
