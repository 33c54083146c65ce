// Windows's times on the program's clock: a moment on the performance
// counter taken over by its age, the blank that showed a picture from the
// compositor's statistic (never one from a composition before the picture),
// and a press the window handles matched to the hook's press.

#include "rules/CompositionTiming.h"
#include "rules/HookPressQueue.h"
#include "rules/QpcClock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Ms = 1'000'000;
constexpr std::int64_t TenMHz = 10'000'000;

struct MomentCase {
    const char *name;
    std::int64_t thenTicks;
    std::int64_t nowTicks;
    std::int64_t perSecond;
    std::optional<std::int64_t> expected; // given the program's clock at 5 s
};

class MomentTable : public ::testing::TestWithParam<MomentCase>
{};

TEST_P(MomentTable, TheAgeOnTheCounterOffTheClockNow)
{
    const MomentCase &c = GetParam();
    EXPECT_EQ(QpcMomentToProgramNs(c.thenTicks, c.nowTicks, c.perSecond, 5'000 * Ms, 1'000 * Ms), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, MomentTable,
    ::testing::Values(
        // Windows 10 and wine: 3 ms back, to the tick.
        MomentCase{"TenMHz", 90'000'000, 90'030'000, TenMHz, 4'997 * Ms},
        // The ACPI timer: one tick (279.4 ns) is 200 ns back, never earlier.
        MomentCase{"AcpiTimerTick", 1'000, 1'001, 3'579'545, 5'000 * Ms - 200},
        // A day's count of a 3 GHz counter, 2 ms back.
        MomentCase{"ThreeGHzAfterADay", 259'200'000'000'000, 259'200'006'000'000, 3'000'000'000, 4'998 * Ms},
        MomentCase{"Now", 42, 42, TenMHz, 5'000 * Ms},
        MomentCase{"OneSecondBackIsTheLimit", 0, TenMHz, TenMHz, 4'000 * Ms},
        MomentCase{"TooOld", 0, TenMHz + 1, TenMHz, std::nullopt},
        MomentCase{"Ahead", 43, 42, TenMHz, std::nullopt}, MomentCase{"NoRate", 1, 2, 0, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct BlankCase {
    const char *name;
    CompositionTiming timing;
    std::uint64_t handedOver;
    std::optional<std::uint64_t> expected;
};

class BlankTable : public ::testing::TestWithParam<BlankCase>
{};

TEST_P(BlankTable, TheFirstBlankAfterTheCompositionThatHeldThePicture)
{
    const BlankCase &c = GetParam();
    EXPECT_EQ(ShowingBlankQpc(c.timing, c.handedOver), c.expected);
}

// A 60 Hz screen on a 10 MHz counter: 166,667 ticks a refresh.
constexpr std::uint64_t Period = 166'667;
constexpr std::uint64_t Blank = 50'000'000;

INSTANTIATE_TEST_SUITE_P(
    Statistics, BlankTable,
    ::testing::Values(
        // Composed 1 ms after a blank, shown at the next.
        BlankCase{
            "ComposedAfterTheLastBlank", {Blank, Period, Blank + 10'000}, Blank + 5'000, Blank + Period},
        // Read a refresh late: the blank told is the one that showed it.
        BlankCase{
            "ReadAfterTheShowingBlank", {Blank + Period, Period, Blank + 10'000}, Blank, Blank + Period},
        // Read two refreshes late: still the first blank after it.
        BlankCase{"ReadTwoBlanksLate", {Blank + 2 * Period, Period, Blank + 10'000}, Blank, Blank + Period},
        // A composition at the very blank goes out at the next one.
        BlankCase{"ComposedAtTheBlank", {Blank, Period, Blank}, Blank, Blank + Period},
        // The composition began before the picture was handed over: it
        // does not hold it.
        BlankCase{"ACompositionBeforeThePictureIsRefused",
                  {Blank, Period, Blank + 10'000},
                  Blank + 10'001,
                  std::nullopt},
        // Wine's answer: no composition times at all.
        BlankCase{"NoCompositionTimes", {0, Period, 0}, 0, std::nullopt},
        BlankCase{"NoRefreshPeriod", {Blank, 0, Blank + 10'000}, Blank, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

constexpr int Left = 1;
constexpr int Right = 2;
constexpr std::int64_t TickMs = TenMHz / 1'000;

TEST(HookPressQueue, APressTheWindowHandlesGetsItsHookPressByButtonAndOrder)
{
    HookPressQueue queue;
    queue.add({Left, 1'000 * TickMs});  // on the Start button, never a response
    queue.add({Left, 2'500 * TickMs});  // a press in the wait
    queue.add({Right, 3'000 * TickMs}); // another button
    queue.add({Left, 3'001 * TickMs});
    queue.add({Left, 3'002 * TickMs}); // pressed again before the window took the first
    // More than MaxWaitMs old: not the press handled at 2.5 s.
    EXPECT_EQ(queue.match(Left, 2'510 * TickMs, TenMHz), 2'500 * TickMs);
    EXPECT_EQ(queue.match(Left, 3'010 * TickMs, TenMHz), 3'001 * TickMs);
    // The second press, then its double click straight after it.
    EXPECT_EQ(queue.match(Left, 3'011 * TickMs, TenMHz), 3'002 * TickMs);
    EXPECT_EQ(queue.match(Left, 3'012 * TickMs, TenMHz), 3'002 * TickMs);
    // The right press came before: dropped. Long after, no press is the
    // one just matched.
    EXPECT_EQ(queue.match(Right, 3'013 * TickMs, TenMHz), std::nullopt);
    EXPECT_EQ(queue.match(Left, 3'100 * TickMs, TenMHz), std::nullopt);
}

TEST(HookPressQueue, APressTheHookDidNotSeeGetsNoStamp)
{
    HookPressQueue queue;
    EXPECT_EQ(queue.match(Left, 5'000 * TickMs, TenMHz), std::nullopt);
    queue.add({Left, 1'000 * TickMs});
    EXPECT_EQ(queue.match(Left, 2'001 * TickMs, TenMHz), std::nullopt); // too old
    for (std::int64_t i = 0; i <= std::int64_t(HookPressQueue::Capacity); ++i)
        queue.add({Right, 3'000 * TickMs + i});
    EXPECT_EQ(queue.match(Right, 3'100 * TickMs, TenMHz), 3'000 * TickMs + 1); // the first kept
}

} // namespace
