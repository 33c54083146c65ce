// Clock rules, random waits, time texts, digits and paths.

#include "rules/Paths.h"
#include "rules/ResponseClock.h"
#include "rules/TextRules.h"
#include "rules/TimeTexts.h"
#include "rules/WaitSequence.h"

#include <QDir>

#include <cmath>
#include <limits>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A reading whose time of day is the given number of milliseconds, on a
// day far from the epoch, as real readings are.
double ReadingAtMs(double msOfDay, int day = 46000)
{
    return day + msOfDay / double(MsPerDay);
}

TEST(RandomBelow, FirstDrawsAfterStartAndTheirWaits)
{
    WaitSequence draws;
    for (int expected : {0, 6, 172, 40, 54, 134, 63, 32, 74, 85})
        EXPECT_EQ(draws.RandomBelow(200), expected);
    WaitSequence waits;
    for (int expected : {2000, 2060, 3720, 2400, 2540, 3340, 2630, 2320, 2740, 2850})
        EXPECT_EQ(waits.NextWaitMs(), expected);
}

TEST(RandomBelow, StaysInRangeForOtherSizes)
{
    WaitSequence waits;
    waits.setState(12345);
    for (int n : {1, 2, 7, 200, 1'000'000}) {
        for (int i = 0; i < 1000; ++i) {
            const int v = waits.RandomBelow(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
}

TEST(MsOfDay, RoundsToWholeMillisecondsOfTheDay)
{
    EXPECT_EQ(MsOfDay(46000.0), 0); // exactly midnight
    EXPECT_EQ(MsOfDay(ReadingAtMs(1000.4)), 1000);
    EXPECT_EQ(MsOfDay(ReadingAtMs(1000.6)), 1001);
    EXPECT_EQ(MsOfDay(ReadingAtMs(86'399'999.0)), 86'399'999);
}

TEST(TrialTime, IsTheElapsedTimeRoundedOnce)
{
    // Readings 0.2 ms apart are 0 ms apart, wherever the milliseconds of the
    // day fall; 0.8 ms apart they are 1 ms apart.
    EXPECT_EQ(TrialTime(ReadingAtMs(1000.4), ReadingAtMs(1000.6)), 0);
    EXPECT_EQ(TrialTime(ReadingAtMs(1000.6), ReadingAtMs(1001.4)), 1);
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000), ReadingAtMs(43'200'287)), 287);
    // A press stamped in the middle of its millisecond against an onset
    // read to the microsecond.
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000.1), ReadingAtMs(43'200'287.5)), 287);
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000.9), ReadingAtMs(43'200'287.5)), 287);
}

TEST(TrialTime, CountsOnAcrossMidnight)
{
    const double onset = ReadingAtMs(86'399'900, 46000);
    const double press = ReadingAtMs(150, 46001);
    EXPECT_EQ(TrialTime(onset, press), 250);
}

TEST(TrialTime, ReadingsFarOutOfRangeNeitherOverflowNorWrap)
{
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(TrialTime(-huge, huge), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TrialTime(huge, -huge), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TrialTime(std::nan(""), 46000.0), 0);
    EXPECT_EQ(MsOfDay(std::numeric_limits<double>::infinity()) / MsPerDay, 0);
}

TEST(ClockReading, FollowsTheMonotonicCountFromTheAnchor)
{
    const ClockAnchor anchor{1'000'000'000, 46000.5};
    EXPECT_DOUBLE_EQ(ReadingAt(anchor, 1'000'000'000), 46000.5);
    // 250 ms later, the time of day has moved by exactly 250 ms.
    EXPECT_EQ(MsOfDay(ReadingAt(anchor, 1'250'000'000)) - MsOfDay(46000.5), 250);
    // A day and a little later it has crossed midnight and the date moved on.
    EXPECT_GT(ReadingAt(anchor, 1'000'000'000 + 86'400'000'000'000LL), 46001.49);
}

TEST(EventStamp, BecomesTheMiddleOfItsMillisecondOnTheMonotonicClock)
{
    constexpr std::int64_t ms = 1'000'000;
    const std::int64_t now = 7'000'123 * ms + 400'000; // 7000.123 s and 0.4 ms
    // Stamped 12 ms ago, truncated: the middle of that millisecond.
    EXPECT_EQ(EventStampToMonotonicNs(7'000'111, now), 7'000'111 * ms + 500'000);
    // Stamped in this very millisecond: never after now.
    EXPECT_EQ(EventStampToMonotonicNs(7'000'123, now), now);
    // The oldest usable stamp, and one just too old.
    EXPECT_EQ(EventStampToMonotonicNs(7'000'123 - MaxEventAgeMs, now),
              (7'000'123 - MaxEventAgeMs) * ms + 500'000);
    EXPECT_FALSE(EventStampToMonotonicNs(7'000'123 - MaxEventAgeMs - 1, now));
    // A stamp from the future, or from another clock (QTest's), is no stamp.
    EXPECT_FALSE(EventStampToMonotonicNs(7'000'124, now));
    EXPECT_FALSE(EventStampToMonotonicNs(500, now));
}

TEST(EventStamp, CountsOnAcrossTheWrapOfItsThirtyTwoBits)
{
    constexpr std::int64_t ms = 1'000'000;
    // 49.7 days after boot the server's 32-bit stamp has wrapped to a small
    // number while the clock runs on.
    const std::int64_t nowMs = (std::int64_t(1) << 32) + 5;
    EXPECT_EQ(EventStampToMonotonicNs(2, nowMs * ms + 1), (nowMs - 3) * ms + 500'000);
    // Stamped just before the wrap, handled just after it.
    EXPECT_EQ(EventStampToMonotonicNs(0xFFFF'FFFEu, nowMs * ms), (nowMs - 7) * ms + 500'000);
}

TEST(PresentationStamp, IsTakenOnlyWhenItLiesWithinTheLastSecond)
{
    const std::int64_t now = 7'000'123'456'789;
    // Presented 4.2 ms ago, and in this very microsecond.
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'119'256, now), 7'000'119'256'000);
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'123'456, now), 7'000'123'456'000);
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'123'457 - MaxPresentationAgeMs * 1000, now),
              7'000'123'457'000 - MaxPresentationAgeMs * 1'000'000);
    // Too old, from the future, or from another clock altogether.
    EXPECT_FALSE(PresentationStampToMonotonicNs(7'000'123'456 - MaxPresentationAgeMs * 1000, now));
    EXPECT_FALSE(PresentationStampToMonotonicNs(7'000'123'457, now));
    EXPECT_FALSE(PresentationStampToMonotonicNs(0, now));
    EXPECT_FALSE(PresentationStampToMonotonicNs(~std::uint64_t(0), now));
}

TEST(ClockReading, RealClockAdvances)
{
    const ClockAnchor anchor = AnchorClock();
    const double a = HighResNow(anchor);
    const double b = HighResNow(anchor);
    EXPECT_GE(b, a);
    EXPECT_GT(a, 40000); // a date in this century
}

struct TimeTextCase {
    std::int32_t ms;
    const char16_t *text;
};

class TimeTextTable : public ::testing::TestWithParam<TimeTextCase>
{};

TEST_P(TimeTextTable, FormsSecondsAndMilliseconds)
{
    EXPECT_EQ(TimeText(GetParam().ms), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Examples, TimeTextTable,
                         ::testing::Values(TimeTextCase{0, u"0m秒"}, TimeTextCase{287, u"287m秒"},
                                           TimeTextCase{999, u"999m秒"}, TimeTextCase{1000, u"1秒　0m秒"},
                                           TimeTextCase{1050, u"1秒　50m秒"},
                                           TimeTextCase{61005, u"61秒　5m秒"},
                                           TimeTextCase{12345, u"12秒　345m秒"}));

TEST(RunAverage, RoundsToNearest)
{
    EXPECT_EQ(RunAverageText({250, 260, 270, 281, 300}), QStringLiteral("272m秒"));
    EXPECT_EQ(RunAverageText({300, 300, 300, 300, 301}), QStringLiteral("300m秒"));
    EXPECT_EQ(RunAverageText({300, 300, 300, 301, 302}), QStringLiteral("301m秒"));
    // Large times do not overflow the sum.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(RunAverage({big, big, big, big, big}), big);
}

TEST(IntToZenkaku, WritesFullWidthDigits)
{
    EXPECT_EQ(IntToZenkaku(0), QStringLiteral("０"));
    EXPECT_EQ(IntToZenkaku(1), QStringLiteral("１"));
    EXPECT_EQ(IntToZenkaku(10), QStringLiteral("１０"));
    EXPECT_EQ(IntToZenkaku(105), QStringLiteral("１０５"));
}

TEST(Paths, TypedFoldersBecomeFullPaths)
{
    EXPECT_EQ(AbsoluteFolderPath(QStringLiteral("/home/t/クラス"), QStringLiteral("rel-roster")),
              QStringLiteral("/home/t/クラス/rel-roster"));
    EXPECT_EQ(AbsoluteFolderPath(QStringLiteral("/home/t/"), QStringLiteral("../u/./名簿/")),
              QStringLiteral("/home/u/名簿"));
    EXPECT_EQ(AbsoluteFolderPath(QStringLiteral("/home/t"), QStringLiteral("/srv/名簿")),
              QStringLiteral("/srv/名簿"));
    EXPECT_EQ(AbsoluteFolderPath(QStringLiteral("/home/t"), QString()), QString());
}

TEST(Paths, FinalSeparatorAndExtension)
{
    const QString sep = QDir::separator();
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b")), QStringLiteral("/a/b") + sep);
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(IncludeBackslash(QString()), sep);
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/学校/名簿表")), QStringLiteral("/学校/名簿表") + sep);
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/opt/miltoa/miltoa"), QStringLiteral(".ini")),
              QStringLiteral("/opt/miltoa/miltoa.ini"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/opt/v1.2/miltoa"), QStringLiteral(".ini")),
              QStringLiteral("/opt/v1.2/miltoa.ini"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/opt/miltoa.bin"), QStringLiteral(".chm")),
              QStringLiteral("/opt/miltoa.chm"));
    EXPECT_EQ(ExtractFilePath(QStringLiteral("/opt/miltoa/miltoa")), QStringLiteral("/opt/miltoa/"));
}

TEST(ErrorBox, AppendsAFullStopAfterLaterCharacters)
{
    EXPECT_EQ(ErrorBoxText(QStringLiteral("TNkPrinter.CheckNoPrinter: No Printer")),
              QStringLiteral("TNkPrinter.CheckNoPrinter: No Printer."));
    EXPECT_EQ(ErrorBoxText(QStringLiteral("選択したプリンタは有効ではありません")),
              QStringLiteral("選択したプリンタは有効ではありません."));
    EXPECT_EQ(ErrorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(ErrorBoxText(QStringLiteral("a!")), QStringLiteral("a!"));
}

} // namespace
