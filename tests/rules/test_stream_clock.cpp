// The stream clock and a stream's record of cues: a frame's time from
// server reports (a block ahead, or scattered both ways), the device's
// buffer counted once, stale reports, and breaks of the stream.

#include "rules/CueStream.h"
#include "rules/StreamClock.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int Rate = 48000;
constexpr int FrameBytes = 8; // two channels of 32-bit floats
constexpr std::int64_t Ms = 1'000'000;

// A stream whose frame 0 is heard at 5 s, reported by a server that counts
// a block as played the moment its cycle takes it.
std::int64_t BlockReport(std::int64_t atNs, std::int64_t block)
{
    const std::int64_t heard = (atNs - 5'000 * Ms) * Rate / 1'000'000'000;
    return (heard / block + 1) * block;
}

std::int64_t TruthNs(std::int64_t frame)
{
    return 5'000 * Ms + frame * 1'000'000'000 / Rate;
}

TEST(StreamClock, ReportsAtRandomMomentsFindTheFramesRealTime)
{
    // PipeWire's cycles of 256 and 1024 frames, and a server whose count is
    // exact.
    for (const std::int64_t block : {256, 1024, 1}) {
        StreamClock clock(Rate, StreamClock::Reports::RunAhead);
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int64_t> gap(10 * Ms, 20 * Ms);
        std::int64_t at = 6'000 * Ms;
        for (; at < 8'000 * Ms; at += gap(random))
            clock.report(at, BlockReport(at, block));
        const std::int64_t frame = (at - 5'000 * Ms) / 1000 * Rate / 1'000'000 + 4800;
        ASSERT_TRUE(clock.frameTimeNs(frame, at));
        EXPECT_NEAR(double(*clock.frameTimeNs(frame, at)), double(TruthNs(frame)), 0.5 * Ms) << block;
        // One report alone is up to a block early.
        StreamClock once(Rate, StreamClock::Reports::RunAhead);
        once.report(at, BlockReport(at, block));
        EXPECT_LE(*once.frameTimeNs(frame, at), TruthNs(frame) + 1) << block;
        EXPECT_GE(*once.frameTimeNs(frame, at), TruthNs(frame) - block * 1'000'000'000 / Rate - 1) << block;
    }
}

TEST(StreamClock, AReplyHeldUpInTheServerDoesNotMoveTheTimeLine)
{
    // Reports a 256-frame cycle ahead at most, and two whose count is 5 ms
    // old: they would put every onset 5 ms late.
    StreamClock clock(Rate, StreamClock::Reports::RunAhead);
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int64_t> gap(10 * Ms, 20 * Ms);
    std::int64_t at = 6'000 * Ms;
    for (int i = 0; at < 8'000 * Ms; at += gap(random), ++i) {
        const bool heldUp = i == 40 || i == 90;
        clock.report(at, BlockReport(at - (heldUp ? 5 * Ms : 0), 256) - (heldUp ? 256 : 0));
    }
    const std::int64_t frame = (at - 5'000 * Ms) * Rate / 1'000'000'000 + 4800;
    EXPECT_NEAR(double(*clock.frameTimeNs(frame, at)), double(TruthNs(frame)), 0.5 * Ms);
}

TEST(StreamClock, ExactReportsScatteredBothWaysGiveTheirMiddle)
{
    // Reports that miss by up to 3 ms either way, and a few far out (a
    // report measured while the device was being refilled).
    StreamClock clock(Rate, StreamClock::Reports::Exact);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int64_t> miss(-3 * Ms, 3 * Ms);
    std::int64_t at = 6'000 * Ms;
    for (int i = 0; i < 100; ++i, at += 15 * Ms) {
        const std::int64_t err = i % 10 == 0 ? 20 * Ms : miss(random);
        clock.report(at, (at - err - 5'000 * Ms) * Rate / 1'000'000'000);
    }
    const std::int64_t frame = 200'000;
    EXPECT_NEAR(double(*clock.frameTimeNs(frame, at)), double(TruthNs(frame)), 0.7 * Ms);
}

TEST(StreamClock, TheDevicesBufferIsCountedOnce)
{
    // The server has taken 1 s of the stream at 6 s; 25 ms of it still lie in
    // the device's buffer: frame 48,000 is heard at 6.025 s.
    const std::int64_t heard = HeardFrame(48'000 * FrameBytes, 25'000, FrameBytes, Rate);
    EXPECT_EQ(heard, 48'000 - 1'200);
    StreamClock clock(Rate, StreamClock::Reports::Exact);
    clock.report(6'000 * Ms, heard);
    EXPECT_EQ(clock.frameTimeNs(48'000, 6'000 * Ms), 6'025 * Ms);
    // A cue placed at the first frame not yet written (10 ms ahead of what
    // the server took) is heard after the buffer and those 10 ms.
    EXPECT_EQ(clock.frameTimeNs(48'480, 6'000 * Ms), 6'035 * Ms);
}

TEST(StreamClock, PipeWiresDeviceDelayIsCountedOnceOnTopOfItsCycles)
{
    // PipeWire's PulseAudio service reports the frames its cycles have taken
    // (a 1024-frame block ahead at most) and the device's delay behind them,
    // here 25 ms: the frame heard is the one taken less the delay.
    constexpr std::int64_t Block = 1024;
    constexpr std::int64_t DelayUs = 25'000;
    StreamClock clock(Rate, StreamClock::Reports::RunAhead);
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int64_t> gap(10 * Ms, 20 * Ms);
    std::int64_t at = 6'000 * Ms;
    for (; at < 8'000 * Ms; at += gap(random)) {
        const std::int64_t taken = BlockReport(at, Block) + DelayUs * Rate / 1'000'000;
        clock.report(at, HeardFrame(taken * FrameBytes, DelayUs, FrameBytes, Rate));
    }
    const std::int64_t frame = (at - 5'000 * Ms) * Rate / 1'000'000'000 + 4800;
    EXPECT_NEAR(double(*clock.frameTimeNs(frame, at)), double(TruthNs(frame)), 0.5 * Ms);
}

TEST(StreamClock, OnlyRecentReportsCount)
{
    StreamClock clock(Rate, StreamClock::Reports::RunAhead);
    EXPECT_FALSE(clock.frameTimeNs(0, 0));
    // The report that allows the latest time wins over one a block ahead...
    clock.report(1'000 * Ms, 48'000);         // frame 96,000 heard at 2,000 ms
    clock.report(1'050 * Ms, 50'400 + 4'800); // ... or at 1,900 ms
    EXPECT_EQ(clock.frameTimeNs(96'000, 1'060 * Ms), 2'000 * Ms);
    // ... as long as it is recent: the stream's clock may have moved since.
    std::int64_t at = 1'050 * Ms;
    while (at < 1'000 * Ms + StreamClock::WindowNs + 100 * Ms) {
        at += 20 * Ms;
        clock.report(at, (at - 1'900 * Ms + 2'000 * Ms) * Rate / 1'000'000'000); // 1,900 ms again
    }
    EXPECT_EQ(clock.frameTimeNs(96'000, at), 1'900 * Ms);
    // A server that stopped answering tells nothing, however many reports
    // it gave before.
    EXPECT_TRUE(clock.frameTimeNs(96'000, at + StreamClock::MaxReportAgeNs));
    EXPECT_FALSE(clock.frameTimeNs(96'000, at + StreamClock::MaxReportAgeNs + 1));
    clock.restart();
    EXPECT_FALSE(clock.frameTimeNs(96'000, at));
}

class Stream : public ::testing::Test
{
protected:
    // Reports every 15 ms from 6 s to untilMs of a stream heard from 5 s.
    void reportUntil(std::int64_t untilMs)
    {
        for (; now <= untilMs * Ms; now += 15 * Ms)
            stream.report(now, (now - 5'000 * Ms) * Rate / 1'000'000'000);
    }
    CueStream stream{Rate};
    std::int64_t now = 6'000 * Ms;
};

TEST_F(Stream, ACueIsPlacedOnlyOnAPlayingStreamWithFreshReports)
{
    EXPECT_FALSE(stream.place(48'000, now).played);
    stream.started(StreamClock::Reports::Exact);
    EXPECT_FALSE(stream.place(48'000, now).played); // no report yet
    reportUntil(6'100);
    const CueStart cue = stream.place(60'000, now);
    ASSERT_TRUE(cue.played);
    EXPECT_EQ(cue.onsetNs, TruthNs(60'000));
    // The server hangs: no onset from its old reports.
    now += StreamClock::MaxReportAgeNs + 15 * Ms;
    EXPECT_FALSE(stream.place(60'000, now).played);
}

TEST_F(Stream, ACueIsHeardWhenReportedPlayedBeforeAnyBreak)
{
    stream.started(StreamClock::Reports::Exact);
    reportUntil(7'000);
    const std::int64_t frame = (now - 5'000 * Ms) * Rate / 1'000'000'000 + 480;
    const CueStart cue = stream.place(frame, now);
    ASSERT_TRUE(cue.played);
    // Just placed: heard unless something breaks in the next moments.
    EXPECT_TRUE(stream.heard(cue, now));
    reportUntil(7'200);
    EXPECT_TRUE(stream.heard(cue, now));
    // The server dies after the cue was reported heard: it still counts.
    stream.stopped();
    EXPECT_TRUE(stream.heard(cue, now));
    // ... also once a new stream has started and broken again.
    stream.started(StreamClock::Reports::Exact);
    reportUntil(7'300);
    stream.interrupted();
    EXPECT_TRUE(stream.heard(cue, now));
}

TEST_F(Stream, ACueCutOffByABreakIsNotHeard)
{
    stream.started(StreamClock::Reports::Exact);
    reportUntil(7'000);
    const std::int64_t frame = (now - 5'000 * Ms) * Rate / 1'000'000'000 + 480;
    // The server dies 5 ms after the cue was placed, before its first sample.
    const CueStart died = stream.place(frame, now);
    stream.stopped();
    EXPECT_FALSE(stream.heard(died, now + 300 * Ms));

    // The stream runs dry in the middle of the time line.
    stream.started(StreamClock::Reports::Exact);
    reportUntil(8'000);
    const std::int64_t later = (now - 5'000 * Ms) * Rate / 1'000'000'000 + 480;
    const CueStart dry = stream.place(later, now);
    stream.interrupted();
    reportUntil(8'300);
    EXPECT_FALSE(stream.heard(dry, now));

    // The stream plays on, but no report came after the cue's onset for
    // longer than a report takes.
    const CueStart unanswered = stream.place((now - 5'000 * Ms) * Rate / 1'000'000'000 + 480, now);
    EXPECT_FALSE(stream.heard(unanswered, now + CueStream::ConfirmNs + 20 * Ms));
}

TEST_F(Stream, AReportFromBeforeARestartSaysNothingOfTheNewStream)
{
    stream.started(StreamClock::Reports::Exact);
    reportUntil(7'000);
    // The server restarted: the new stream counts its frames from 0 again,
    // and the old stream's reports (frame ~96,000) must not place a cue.
    stream.stopped();
    stream.started(StreamClock::Reports::Exact);
    EXPECT_FALSE(stream.place(480, now).played);
    stream.report(now, 0);
    const CueStart cue = stream.place(480, now);
    ASSERT_TRUE(cue.played);
    EXPECT_EQ(cue.onsetNs, now + 10 * Ms);
}

TEST_F(Stream, ANewStreamAtAnotherRateTimesItsFramesAtThatRate)
{
    stream.started(StreamClock::Reports::Exact);
    reportUntil(7'000);
    // The device came back at 44.1 kHz: 441 frames are 10 ms.
    stream.stopped();
    stream.setRate(44'100);
    stream.started(StreamClock::Reports::Exact);
    stream.report(now, 0);
    EXPECT_EQ(stream.place(441, now).onsetNs, now + 10 * Ms);
}

} // namespace
