/*
 * Formats times and counts for display, and averages a run's five trials.
 */
#include "TimeTexts.h"

#include <QCoreApplication>

#include <cmath>

QString TimeText(std::int32_t ms)
{
    const std::int32_t s = ms / 1000;
    const std::int32_t r = ms % 1000;
    QString text;
    if (s != 0)
        text = QCoreApplication::translate("TimeTexts", "%1秒　").arg(s);
    return text + QCoreApplication::translate("TimeTexts", "%1m秒").arg(r);
}

std::int32_t RunAverage(const TrialTimeArray &times)
{
    std::int64_t sum = 0;
    for (std::int32_t t : times)
        sum += t;
    // The 64-bit sum cannot overflow here. A fifth of a whole number never ends in .5, so no tie
    // arises: 1,252 / 5 = 250.4 gives 250.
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
        if (c >= u'0' && c <= u'9')
            c = QChar(0xFF10 + (c.unicode() - u'0'));
    }
    return text;
}

QString WithCount(QString translated, std::int64_t n)
{
    // Every %1 is replaced.
    return translated.replace(QStringLiteral("%1"), IntToZenkaku(n));
}

void ClearTimes(TrialTimeArray &times)
{
    times.fill(0);
}
