// Clock rules, random waits, time texts, digits, paths and tidied texts.

#include "rules/BesideProgram.h"
#include "rules/FolderPath.h"
#include "rules/NumberTexts.h"
#include "rules/ResponseClock.h"
#include "rules/RunTimes.h"
#include "rules/Session.h"
#include "rules/TextCleaning.h"
#include "rules/WaitSequence.h"

#include <QDir>
#include <QSet>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A reading whose time of day is the given number of milliseconds, on a
// day far from the epoch, as real readings are.
double ReadingAtMs(double msOfDay, int day = 46000)
{
    // At day 46000 neighbouring doubles lie 2^-37 of a day, about 0.63 microseconds, apart. The
    // tenths of a millisecond used below therefore survive, but an exact half may land on either
    // side of the rounding border.
    return day + msOfDay / double(MsPerDay);
}

// Pins the generator's sequence from state 0, so a change to its arithmetic shows up here. Both
// halves see the same draws because each sets the state afresh: every listed wait is 2000 plus ten
// times the draw, as 172 gives 3720 ms.
TEST(RandomBelow, FirstDrawsAfterStartAndTheirWaits)
{
    WaitSequence draws;
    draws.setState(0);
    for (int expected : {0, 6, 172, 40, 54, 134, 63, 32, 74, 85})
        EXPECT_EQ(draws.RandomBelow(200), expected);
    WaitSequence waits;
    waits.setState(0);
    for (int expected : {2000, 2060, 3720, 2400, 2540, 3340, 2630, 2320, 2740, 2850})
        EXPECT_EQ(waits.NextWaitMs(), expected);
}

TEST(RandomBelow, EverySessionStartsItsWaitsSomewhereElse)
{
    // A class that starts the program on every computer must not learn the
    // order of the waits: each session draws its first state at random.
    QSet<std::uint32_t> states;
    QSet<int> firstWaits;
    for (int i = 0; i < 10; ++i) {
        Session session;
        states.insert(session.run.waits.state());
        firstWaits.insert(session.run.waits.NextWaitMs());
    }
    // Ten 32-bit states coincide so rarely that all of them can be required to differ.
    EXPECT_EQ(states.size(), 10);
    // Sessions with different states may still share a first wait, since waits fall on few values.
    // The test therefore asks only that the ten are not all the same.
    EXPECT_GT(firstWaits.size(), 1);
}

// The fixed state makes a failure repeatable, and the state runs on from one size to the next.
// Size 1 leaves 0 as the sole legal result, and the upper bound itself must not come out for any
// size.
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
    // The last whole millisecond of the day has to stay below a full day's count and not turn into
    // 0 of the next day.
    EXPECT_EQ(MsOfDay(ReadingAtMs(86'399'999.0)), 86'399'999);
}

TEST(TrialTime, IsTheElapsedTimeRoundedOnce)
{
    // Readings 0.2 ms apart are 0 ms apart, wherever the milliseconds of the
    // day fall; 0.8 ms apart they are 1 ms apart.
    EXPECT_EQ(TrialTime(ReadingAtMs(1000.4), ReadingAtMs(1000.6)), 0);
    // Rounding each reading first would give 1001 and 1001, hence 0. The difference of 0.8 ms is
    // rounded instead.
    EXPECT_EQ(TrialTime(ReadingAtMs(1000.6), ReadingAtMs(1001.4)), 1);
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000), ReadingAtMs(43'200'287)), 287);
    // A press stamped in the middle of its millisecond against an onset
    // read to the microsecond.
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000.1), ReadingAtMs(43'200'287.5)), 287);
    // The elapsed time is 286.6 ms here and 287.4 ms in the case above. Both round to 287, so half
    // a millisecond of doubt in the press stamp need not change the result.
    EXPECT_EQ(TrialTime(ReadingAtMs(43'200'000.9), ReadingAtMs(43'200'287.5)), 287);
}

// The readings are subtracted with their days: 100 ms before midnight plus 150 ms after it. Times
// of day alone would give 150 - 86,399,900, a large negative time.
TEST(TrialTime, CountsOnAcrossMidnight)
{
    const double onset = ReadingAtMs(86'399'900, 46000);
    const double press = ReadingAtMs(150, 46001);
    EXPECT_EQ(TrialTime(onset, press), 250);
}

// The first difference exceeds even a double and becomes infinite, and converting such a value to
// an integer is undefined in C++. The result has to be held at the 32-bit limits, with NaN, which
// compares with nothing, giving 0.
TEST(TrialTime, ReadingsFarOutOfRangeNeitherOverflowNorWrap)
{
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(TrialTime(-huge, huge), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TrialTime(huge, -huge), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TrialTime(std::nan(""), 46000.0), 0);
    // Whole milliseconds divided by a day's worth leave 0 for any value shorter than a day. This
    // fixes that infinity gives some time within a day, but not which one.
    EXPECT_EQ(MsOfDay(std::numeric_limits<double>::infinity()) / MsPerDay, 0);
}

TEST(ClockReading, FollowsTheMonotonicCountFromTheAnchor)
{
    // An anchor pairs a monotonic count in nanoseconds with the reading taken at that count, here
    // noon of day 46000. Later readings add the elapsed count as a fraction of a day, so they do
    // not depend on the wall clock being set in between.
    const ClockAnchor anchor{1'000'000'000, 46000.5};
    EXPECT_DOUBLE_EQ(ReadingAt(anchor, 1'000'000'000), 46000.5);
    // 250 ms later, the time of day has moved by exactly 250 ms.
    EXPECT_EQ(MsOfDay(ReadingAt(anchor, 1'250'000'000)) - MsOfDay(46000.5), 250);
    // A day and a little later it has crossed midnight and the date moved on.
    EXPECT_GT(ReadingAt(anchor, 1'000'000'000 + 86'400'000'000'000LL), 46001.49);
}

// Press stamps as X11 and Wayland compositors give them: the server's
// monotonic clock in whole milliseconds, 32 bits wide.
struct EventStampCase {
    const char *what;
    // Just the low 32 bits of the millisecond count. The missing high part has to come from nowNs,
    // which does not wrap.
    std::uint32_t stampMs;
    std::int64_t nowNs;
    // Empty where the stamp must be refused.
    std::optional<std::int64_t> expectedNs;
};

class EventStampTable : public ::testing::TestWithParam<EventStampCase>
{};

// A whole-millisecond stamp says only that the event fell somewhere in that millisecond. Taking
// its middle keeps the error to half a millisecond either way.
TEST_P(EventStampTable, BecomesTheMiddleOfItsMillisecondOnTheMonotonicClock)
{
    const EventStampCase &c = GetParam();
    EXPECT_EQ(EventStampToMonotonicNs(c.stampMs, c.nowNs), c.expectedNs) << c.what;
}

constexpr std::int64_t Ms = 1'000'000;
// The 0.4 ms matters: it lies before the middle of the millisecond, so stamp 7'000'123 would
// become 7'000'123.5 ms, later than now, and has to be cut back to now.
constexpr std::int64_t Now = 7'000'123 * Ms + 400'000; // 7000.123 s and 0.4 ms
// 49.7 days after boot the 32-bit stamp has wrapped to a small number while
// the clock runs on.
constexpr std::int64_t WrappedMs = (std::int64_t(1) << 32) + 5;

// The wrap rows work out when the age is taken modulo 2^32. Now has the low word 5, so stamp 2 is
// 3 ms old, and stamp 0xFFFF'FFFE, which is 2^32 - 2, is 7 ms old. By the same sum a stamp 1 ms in
// the future looks 2^32 - 1 ms old, far beyond the oldest usable.
INSTANTIATE_TEST_SUITE_P(
    Examples, EventStampTable,
    ::testing::Values(EventStampCase{"12 ms ago, truncated to whole ms", 7'000'111, Now,
                                     7'000'111 * Ms + 500'000},
                      EventStampCase{"in this very millisecond: never after now", 7'000'123, Now, Now},
                      EventStampCase{"the oldest usable", 7'000'123 - MaxEventAgeMs, Now,
                                     (7'000'123 - MaxEventAgeMs) * Ms + 500'000},
                      EventStampCase{"just too old", 7'000'123 - MaxEventAgeMs - 1, Now, std::nullopt},
                      EventStampCase{"from the future", 7'000'124, Now, std::nullopt},
                      EventStampCase{"from another clock (QTest's)", 500, Now, std::nullopt},
                      EventStampCase{"after the wrap", 2, WrappedMs *Ms + 1, (WrappedMs - 3) * Ms + 500'000},
                      EventStampCase{"before the wrap, handled after it", 0xFFFF'FFFEu, WrappedMs *Ms,
                                     (WrappedMs - 7) * Ms + 500'000}));

// A Wayland compositor's presentation feedback.
struct FeedbackCase {
    const char *what;
    // Filled in the order: whether the frame was shown, high word of the seconds, low word of the
    // seconds, nanoseconds.
    PresentationFeedback feedback;
    // The clock the compositor says its times are on. A time on any clock but the monotonic one
    // cannot be compared with nowNs.
    std::uint32_t clockId;
    std::int64_t nowNs;
    std::optional<std::int64_t> expectedNs;
};

class FeedbackTable : public ::testing::TestWithParam<FeedbackCase>
{};

// A time is accepted only from a frame that was shown, on the monotonic clock, not after now and
// at most one second old. In each other case the result is empty, so the caller has to have
// another source for the onset.
TEST_P(FeedbackTable, GivesThePresentedTimeOnTheMonotonicClock)
{
    const FeedbackCase &c = GetParam();
    EXPECT_EQ(PresentationFeedbackToMonotonicNs(c.feedback, c.clockId, c.nowNs), c.expectedNs) << c.what;
}

constexpr std::int64_t Sec = 1'000'000'000;
constexpr std::uint32_t Realtime = 0; // CLOCK_REALTIME
// 2^32 + 7 seconds: a clock that has run past its low word.
constexpr std::int64_t LateNs = ((std::int64_t(1) << 32) + 7) * Sec + 500'000'000;

// The discarded row and the other-clock row carry times that would pass the age check, so only the
// flag or the clock can refuse them. In the high-word row, 1 and 7 make 2^32 + 7 seconds; with the
// high word dropped, the time would seem to lie some 136 years back.
INSTANTIATE_TEST_SUITE_P(
    Examples, FeedbackTable,
    ::testing::Values(
        FeedbackCase{"4.2 ms ago",
                     {true, 0, 7000, 119'000'000},
                     MonotonicClockId,
                     7000 * Sec + 123'200'000,
                     7000 * Sec + 119'000'000},
        FeedbackCase{"now", {true, 0, 7000, 5}, MonotonicClockId, 7000 * Sec + 5, 7000 * Sec + 5},
        FeedbackCase{"high word of the seconds",
                     {true, 1, 7, 499'000'000},
                     MonotonicClockId,
                     LateNs,
                     LateNs - 1'000'000},
        FeedbackCase{"high word set where the clock has not got",
                     {true, 1, 7000, 0},
                     MonotonicClockId,
                     7000 * Sec,
                     std::nullopt},
        FeedbackCase{"discarded", {false, 0, 7000, 0}, MonotonicClockId, 7000 * Sec, std::nullopt},
        FeedbackCase{"another clock", {true, 0, 7000, 0}, Realtime, 7000 * Sec + 1, std::nullopt},
        FeedbackCase{"in the future", {true, 0, 7000, 6}, MonotonicClockId, 7000 * Sec + 5, std::nullopt},
        FeedbackCase{
            "older than a second", {true, 0, 6999, 0}, MonotonicClockId, 7000 * Sec + 1, std::nullopt},
        FeedbackCase{"exactly a second old", {true, 0, 6999, 0}, MonotonicClockId, 7000 * Sec, 6999 * Sec},
        FeedbackCase{"nanoseconds out of range",
                     {true, 0, 6999, 1'500'000'000},
                     MonotonicClockId,
                     7000 * Sec,
                     std::nullopt}));

// Stamps come in whole microseconds while now is in nanoseconds. Now lies 789 ns into its
// microsecond, which puts the border cases below a fraction of a microsecond on either side of
// each limit.
TEST(PresentationStamp, IsTakenOnlyWhenItLiesWithinTheLastSecond)
{
    const std::int64_t now = 7'000'123'456'789;
    // Presented 4.2 ms ago, and in this very microsecond.
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'119'256, now), 7'000'119'256'000);
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'123'456, now), 7'000'123'456'000);
    // This stamp is 211 ns short of the greatest age and is taken. The one a microsecond older,
    // refused below, is 789 ns past it.
    EXPECT_EQ(PresentationStampToMonotonicNs(7'000'123'457 - MaxPresentationAgeMs * 1000, now),
              7'000'123'457'000 - MaxPresentationAgeMs * 1'000'000);
    // Too old, from the future, or from another clock altogether.
    EXPECT_FALSE(PresentationStampToMonotonicNs(7'000'123'456 - MaxPresentationAgeMs * 1000, now));
    // Only 211 ns ahead of now, yet refused: there is no allowance for the future.
    EXPECT_FALSE(PresentationStampToMonotonicNs(7'000'123'457, now));
    EXPECT_FALSE(PresentationStampToMonotonicNs(0, now));
    // Multiplied by 1000 this stamp no longer fits 64 bits, and the wrapped product must not pass
    // for a time.
    EXPECT_FALSE(PresentationStampToMonotonicNs(~std::uint64_t(0), now));
}

TEST(ClockReading, RealClockAdvances)
{
    const ClockAnchor anchor = AnchorClock();
    const double a = HighResNow(anchor);
    const double b = HighResNow(anchor);
    // Equality is allowed because two calls can fall within one step of a double at this size.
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

// Seconds appear from 1000 ms on and are not split into minutes: 61005 gives 61 and 5. The
// milliseconds after them are not padded with zeros, and a full-width blank parts the two.
INSTANTIATE_TEST_SUITE_P(Examples, TimeTextTable,
                         ::testing::Values(TimeTextCase{0, u"0m秒"}, TimeTextCase{287, u"287m秒"},
                                           TimeTextCase{999, u"999m秒"}, TimeTextCase{1000, u"1秒　0m秒"},
                                           TimeTextCase{1050, u"1秒　50m秒"},
                                           TimeTextCase{61005, u"61秒　5m秒"},
                                           TimeTextCase{12345, u"12秒　345m秒"}));

// The sums are 1361, 1501 and 1504, so the averages are 272.2, 300.2 and 300.8. The last one tells
// rounding from cutting off, which would give 300.
TEST(RunAverage, RoundsToNearest)
{
    EXPECT_EQ(RunAverageText({250, 260, 270, 281, 300}), QStringLiteral("272m秒"));
    EXPECT_EQ(RunAverageText({300, 300, 300, 300, 301}), QStringLiteral("300m秒"));
    EXPECT_EQ(RunAverageText({300, 300, 300, 301, 302}), QStringLiteral("301m秒"));
    // Large times do not overflow the sum.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // The sum is about 10.7 thousand million, five times what 32 bits with a sign can hold, so it
    // needs a wider type.
    EXPECT_EQ(RunAverage({big, big, big, big, big}), big);
}

TEST(IntToZenkaku, WritesFullWidthDigits)
{
    EXPECT_EQ(IntToZenkaku(0), QStringLiteral("０"));
    EXPECT_EQ(IntToZenkaku(1), QStringLiteral("１"));
    EXPECT_EQ(IntToZenkaku(10), QStringLiteral("１０"));
    EXPECT_EQ(IntToZenkaku(105), QStringLiteral("１０５"));
}

// From the system's root ("/", or a drive's "C:/" on Windows).
TEST(Paths, TypedFoldersBecomeFullPaths)
{
    const auto full = [](const char16_t *path) { return QDir::rootPath() + QString::fromUtf16(path); };
    EXPECT_EQ(AbsoluteFolderPath(full(u"home/t/クラス"), QStringLiteral("rel-roster")),
              full(u"home/t/クラス/rel-roster"));
    // Dots are resolved and the closing slash goes: from home/t, ".." leads to home, then u, then
    // the folder.
    EXPECT_EQ(AbsoluteFolderPath(full(u"home/t/"), QStringLiteral("../u/./名簿/")), full(u"home/u/名簿"));
    // A full path typed by the user replaces the base folder instead of being joined to it.
    EXPECT_EQ(AbsoluteFolderPath(full(u"home/t"), full(u"srv/名簿")), full(u"srv/名簿"));
    EXPECT_EQ(AbsoluteFolderPath(full(u"home/t"), QDir::toNativeSeparators(full(u"srv/名簿"))),
              full(u"srv/名簿"));
    // Nothing typed stays nothing; it does not turn into the base folder.
    EXPECT_EQ(AbsoluteFolderPath(full(u"home/t"), QString()), QString());
    // A school share typed with backslashes, where they are separators.
    if (QDir::separator() == u'\\')
        EXPECT_EQ(AbsoluteFolderPath(full(u"home/t"), QStringLiteral("\\\\server\\共有\\.\\結果\\")),
                  QStringLiteral("//server/共有/結果"));
}

// In the system's own separators: backslashes on Windows, for a drive
// letter's folder and a share's alike.
TEST(Paths, FoldersEndWithTheSeparator)
{
    const auto native
        = [](const char16_t *path) { return QDir::toNativeSeparators(QString::fromUtf16(path)); };
    // Exactly one separator ends the result, whether or not the input had one.
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b")), native(u"/a/b/"));
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b/")), native(u"/a/b/"));
    EXPECT_EQ(WithTrailingSeparator(QString()), QString(QDir::separator()));
    // In code page 932 the last character's second byte is 0x5c, the code of a backslash. A check
    // on bytes would take the separator as already there, so the check has to go by characters.
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/学校/名簿表")), native(u"/学校/名簿表/"));
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("C:/学校/結果")), native(u"C:/学校/結果/"));
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("//server/share/結果")), native(u"//server/share/結果/"));
}

TEST(Paths, FilesBesideTheProgramAreNamedLikeIt)
{
    // The suffix replaces an extension of the file name alone. In "/opt/v1.2/" the dot belongs to
    // a folder, and cutting at the path's last dot would lose the program's name. The suffix
    // brings its own dot, so "-data" is joined without one.
    const struct {
        const char *program;
        const char *suffix;
        const char *expected;
    } cases[] = {
        {"/opt/miltoa/miltoa", ".ini", "/opt/miltoa/miltoa.ini"},
        {"/opt/v1.2/miltoa", ".ini", "/opt/v1.2/miltoa.ini"},
        {"/opt/miltoa.bin", ".chm", "/opt/miltoa.chm"},
        {"/opt/miltoa/miltoa", "-data", "/opt/miltoa/miltoa-data"},
        {"/miltoa", ".ini", "/miltoa.ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BesideProgram(QString::fromUtf8(c.program), QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.expected))
            << c.program << " " << c.suffix;
}

struct OneLineCase {
    const char *what;
    const char16_t *typed;
    const char16_t *kept;
};

class OneLineTable : public ::testing::TestWithParam<OneLineCase>
{};

TEST_P(OneLineTable, LineBreaksBecomeABlankOtherControlsGo)
{
    EXPECT_EQ(OneLine(QString::fromUtf16(GetParam().typed)), QString::fromUtf16(GetParam().kept))
        << GetParam().what;
}

// CR LF counts as one break, while two breaks leave two blanks. Blanks are neither merged nor
// trimmed, so a break at the end leaves one there. U+0085 is a C1 control but also a line break,
// so it becomes a blank where U+0090 vanishes.
INSTANTIATE_TEST_SUITE_P(
    Names, OneLineTable,
    ::testing::Values(OneLineCase{"CR LF", u"山田\r\n太郎", u"山田 太郎"},
                      OneLineCase{"lone LF", u"山田\n太郎\n", u"山田 太郎 "},
                      OneLineCase{"lone CR", u"山田\r太郎", u"山田 太郎"},
                      OneLineCase{"two breaks", u"山田\r\n\r\n太郎", u"山田  太郎"},
                      OneLineCase{"tab", u"山田\t太郎", u"山田 太郎"},
                      OneLineCase{"line and paragraph separators", u"a\u2028b\u2029c\u0085d", u"a b c d"},
                      OneLineCase{"other C0 controls", u"\u0001山\u001a田\u001b\u0000", u"山田"},
                      OneLineCase{"DEL and C1", u"山\u007f田\u0090", u"山田"},
                      OneLineCase{"full-width blank kept", u"\u3000山田　太郎\u3000",
                                  u"\u3000山田　太郎\u3000"},
                      OneLineCase{"plain text unchanged", u"Yamada Taro ２年", u"Yamada Taro ２年"}),
    [](const auto &info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "CR LF"
        // becomes "CR_LF". Two descriptions that differ only in other characters would collide,
        // and names must be unique.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The four texts fit a comparison of the last character's code with that of the full stop, U+002E.
// Letters and kana lie after it and get one; the full stop itself and "!", U+0021, do not. The
// mark added is the ASCII one, even after Japanese text.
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
