// Windows's audio clock readings on the program's clock: the performance
// counter in 100 ns units at any count and rate, the device position in
// frames and within its frame (to the nearest nanosecond), its age taken
// off the clock now, and readings that time nothing.

#include "rules/AudioClockReading.h"
#include "rules/StreamClock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Ms = 1'000'000;

struct QpcCase {
    const char *name;
    std::int64_t ticks;
    std::int64_t perSecond;
    std::int64_t expected;
};

class QpcTable : public ::testing::TestWithParam<QpcCase>
{};

TEST_P(QpcTable, TicksIn100nsUnitsRoundedDown)
{
    const QpcCase &c = GetParam();
    EXPECT_EQ(QpcTicksTo100ns(c.ticks, c.perSecond), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, QpcTable,
    ::testing::Values(
        // Windows 10 and wine: one tick is one unit.
        QpcCase{"TenMHz", 123'456'789, 10'000'000, 123'456'789},
        // The ACPI timer's rate: 1 s and one tick, 2.79 units down to 2.
        QpcCase{"AcpiTimer", 3'579'546, 3'579'545, 10'000'002},
        // A counter at the processor's 3 GHz: a third of a unit is none.
        QpcCase{"ThreeGHzTick", 299, 3'000'000'000, 0}, QpcCase{"ThreeGHzUnit", 300, 3'000'000'000, 1},
        // A year of a 3 GHz counter (ticks * 10^7 is far past 2^63).
        QpcCase{"ThreeGHzYear", 94'672'800'000'000'000, 3'000'000'000, 315'576'000'000'000},
        // The largest count there is at 10 MHz, and ten years of the ACPI
        // timer (ticks * 10^7 past 2^63) and one tick more (2.79 units).
        QpcCase{"TenMHzLargest", INT64_MAX, 10'000'000, INT64_MAX},
        QpcCase{"AcpiTenYears", 1'129'618'492'920'000, 3'579'545, 3'155'760'000'000'000},
        QpcCase{"AcpiTenYearsAndATick", 1'129'618'492'920'001, 3'579'545, 3'155'760'000'000'002}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadingCase {
    const char *name;
    AudioClockReading reading;
    std::uint64_t frequency;
    int rate;
    std::int64_t expectedFrame;
    std::int64_t expectedBeforeNowNs; // nowNs - atNs
};

class ReadingTable : public ::testing::TestWithParam<ReadingCase>
{};

// The counter now: 2 days in at 10 MHz, the program's clock at 7 s.
constexpr std::int64_t QpcNow = 1'728'000'000'000;
constexpr std::int64_t NowNs = 7'000 * Ms;

TEST_P(ReadingTable, PositionInFramesAndItsMoment)
{
    const ReadingCase &c = GetParam();
    const auto report = HeardAtReading(c.reading, c.frequency, c.rate, QpcNow, 10'000'000, NowNs);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->frame, c.expectedFrame);
    EXPECT_EQ(NowNs - report->atNs, c.expectedBeforeNowNs);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ReadingTable,
    ::testing::Values(
        // A clock counting the stream's bytes (48 kHz, two float channels:
        // 384,000 a second), read 2 ms ago, on a whole frame.
        ReadingCase{
            "BytesWholeFrame", {3 * 384'000 + 8 * 100, QpcNow - 20'000}, 384'000, 48'000, 144'100, 2 * Ms},
        // 48 kHz of two 16-bit channels: a byte is a quarter frame,
        // 5,208.33 ns (down), two bytes 10,416.67 ns (up).
        ReadingCase{"BytesQuarterFrame", {192'000 * 10 + 1, QpcNow}, 192'000, 48'000, 480'000, 5'208},
        ReadingCase{"BytesHalfFrame", {192'000 * 10 + 2, QpcNow}, 192'000, 48'000, 480'000, 10'417},
        // A 10 MHz clock: 1 s and 999 units is 48,004.7952 frames, 0.7952
        // of a frame 16,566.67 ns, read just now.
        ReadingCase{"TenMHz", {10'000'999, QpcNow}, 10'000'000, 48'000, 48'004, 16'567},
        // 400 days and a unit of a 10 MHz clock at 192 kHz (position * rate
        // past 2^63), read 99 units ago.
        ReadingCase{"TenMHzLongStream",
                    {345'600'000'000'001, QpcNow - 99},
                    10'000'000,
                    192'000,
                    6'635'520'000'000,
                    10'000},
        // A reading as old as a report may be.
        ReadingCase{"OldestKept",
                    {0, QpcNow - StreamClock::MaxReportAgeNs / 100},
                    384'000,
                    48'000,
                    0,
                    StreamClock::MaxReportAgeNs}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HeardAtReading, ReadingsThatTimeNothing)
{
    const std::uint64_t bytes = 384'000;
    // Ahead of the counter now, or older than a report may be: not on this
    // clock, or too old.
    EXPECT_FALSE(HeardAtReading({0, QpcNow + 1}, bytes, 48'000, QpcNow, 10'000'000, NowNs));
    EXPECT_FALSE(HeardAtReading({0, QpcNow - StreamClock::MaxReportAgeNs / 100 - 1}, bytes, 48'000, QpcNow,
                                10'000'000, NowNs));
    // A counter time no 64-bit counter reaches.
    EXPECT_FALSE(HeardAtReading({0, std::uint64_t(INT64_MAX) + 1}, bytes, 48'000, QpcNow, 10'000'000, NowNs));
    // Clocks of no frequency, or past any real one; no counter rate.
    EXPECT_FALSE(HeardAtReading({0, QpcNow}, 0, 48'000, QpcNow, 10'000'000, NowNs));
    EXPECT_FALSE(HeardAtReading({0, QpcNow}, MaxAudioClockFrequency + 1, 48'000, QpcNow, 10'000'000, NowNs));
    EXPECT_FALSE(HeardAtReading({0, QpcNow}, bytes, 48'000, QpcNow, 0, NowNs));
    // The counter at another rate: a reading 0.3 ms old at 3 GHz.
    const auto report = HeardAtReading({384, 30'000}, bytes, 48'000, 9'900'000, 3'000'000'000, NowNs);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->frame, 48);
    EXPECT_EQ(report->atNs, NowNs - 300'000);
}

} // namespace
