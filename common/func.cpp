/*
 * Turns monotonic counts into date readings, draws the random waits, and builds texts for times,
 * digits, paths and links. AnchorClock must run before HighResNow, because a reading is
 * ClockBase's local time plus the nanoseconds counted since then; MsOfDay and TrialTime round such
 * readings to whole milliseconds. RandomState is the other shared state, advanced by each draw.
 * The remaining functions work from their arguments alone.
 */
#include "func.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

ClockAnchor ClockBase;
std::uint32_t RandomState = 0;

namespace {

std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rounds half to even (NaN gives 0) and keeps the result within +-2^62, so
// that the difference of two such values cannot overflow.
std::int64_t RoundToInt64(double value)
{
    // NaN compares false with both limits, so without this test it would reach the integer
    // conversion, which is undefined for it.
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

double OleDateFromMsSinceEpochLocal(std::int64_t msSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime();
    // Noon on 1900-01-01 gives 2.5: two days from the base date plus 43,200,000 / 86,400,000.
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / double(MsPerDay);
}

void AnchorClock()
{
    // The monotonic clock first, then the wall clock: this order keeps the
    // anchor's wall time at or after its count.
    ClockBase.BaseCount = MonotonicNs();
    ClockBase.BaseTime = OleDateFromMsSinceEpochLocal(QDateTime::currentMSecsSinceEpoch());
}

double ReadingAt(const ClockAnchor &anchor, std::int64_t countNs)
{
    // Subtracted as integers first, so that a large count loses no nanoseconds; half a day,
    // 43.2e12 ns, adds 0.5.
    const long double elapsed = static_cast<long double>(countNs - anchor.BaseCount);
    return static_cast<double>(anchor.BaseTime + elapsed / (1e9L * 86400.0L));
}

double HighResNow()
{
    return ReadingAt(ClockBase, MonotonicNs());
}

std::int64_t MsOfDay(double reading)
{
    // Rounding comes before the remainder, so a reading a hair short of midnight gives 0 and not
    // 86,400,000; 1.25 gives 21,600,000.
    const std::int64_t m = RoundToInt64(reading * double(MsPerDay));
    return m % MsPerDay;
}

std::int32_t TrialTime(double startTime, double clickTime)
{
    // Whole milliseconds of each reading, then their difference: the same
    // as MsOfDay(click) - MsOfDay(start) on one day, and right across
    // midnight, where the two times of day would give a negative time.
    const std::int64_t diff = RoundToInt64(clickTime * double(MsPerDay))
        - RoundToInt64(startTime * double(MsPerDay));
    // From 23:59:59.900 to 00:00:00.150 is 250; a difference too large for 32 bits stops at the
    // limit instead of wrapping.
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::clamp(diff, lo, hi));
}

int RandomBelow(int n)
{
    // The product wraps at 32 bits, and the upper half of n times the state lies in 0 .. n-1. From
    // state 0 with n = 200 the first two draws are 0 and 6, so the first waits are 2,000 and 2,060
    // ms.
    RandomState = RandomState * 134'775'813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * RandomState) >> 32);
}

int NextWaitMs()
{
    return RandomBelow(200) * 10 + 2000;
}

QString TimeText(std::int32_t ms)
{
    const std::int32_t s = ms / 1000;
    const std::int32_t r = ms % 1000;
    QString text;
    // Below one second this part is left out. The rest is not padded: 1005 reads as 1 and 5, not
    // 005.
    if (s != 0)
        text = QString::number(s) + QStringLiteral("秒　");
    return text + QString::number(r) + QStringLiteral("m秒");
}

std::int32_t RunAverage(const TrialTimeArray &times)
{
    std::int64_t sum = 0;
    for (std::int32_t t : times)
        sum += t;
    // The divisor stays 5, so zeros left by ClearTimes count as times; a sum of 1103 gives 220.6,
    // thus 221.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(sum) / 5.0));
}

QString RunAverageText(const TrialTimeArray &times)
{
    return TimeText(RunAverage(times));
}

QString IntToZenkaku(std::int64_t n)
{
    QString text = QString::number(n);
    for (QChar &c : text) {
        // A minus sign is no digit and stays half-width.
        if (c >= u'0' && c <= u'9')
            c = QChar(0xFF10 + (c.unicode() - u'0'));
    }
    return text;
}

void ClearTimes(TrialTimeArray &times)
{
    times.fill(0);
}

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QPoint CenteredOver(const QRect &outer, QSize ownOuter)
{
    return {outer.left() + (outer.width() - ownOuter.width()) / 2,
            outer.top() + (outer.height() - ownOuter.height()) / 2};
}

QString IncludeBackslash(const QString &path)
{
    const QChar sep = QDir::separator();
    return path.endsWith(sep) ? path : path + sep;
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype nameStart = path.lastIndexOf(QDir::separator()) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before nameStart belongs to a folder: "/a.b/c" with ".txt" becomes "/a.b/c.txt".
    if (dot >= nameStart && dot >= 0)
        return path.left(dot) + ext;
    return path + ext;
}

QString ExtractFilePath(const QString &path)
{
    // Without a separator lastIndexOf gives -1, so left(0) returns an empty text.
    return path.left(path.lastIndexOf(QDir::separator()) + 1);
}

QString ErrorBoxText(const QString &message)
{
    // Letters, digits and Japanese characters sort after the full stop; a blank, a comma or the
    // stop itself does not.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QByteArray RemovePlaceholder(const QByteArray &commandLine)
{
    QByteArray result = commandLine;
    qsizetype at = result.indexOf("\"%1\"");
    // The four characters and the byte before them: in prog "%1" the placeholder is at index 5,
    // and removing 5 bytes from index 4 leaves prog.
    qsizetype length = 5;
    if (at < 0) {
        at = result.indexOf("%1");
        length = 3;
    }
    if (at > 0) // position 1 (index 0) has no byte before it: nothing goes
        result.remove(at - 1, length);
    return result;
}

QString MailtoText(const QString &mailtoHead, const QString &titleCaption)
{
    return mailtoHead + QStringLiteral("subject=『") + titleCaption + QStringLiteral("』") + VersionText
        + QStringLiteral(" について&") + QStringLiteral("body= &");
}
