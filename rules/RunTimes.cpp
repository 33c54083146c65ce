/*
 * Formats times in milliseconds as text and averages a run's five, the average taking the same
 * text form as a single time.
 */
#include "RunTimes.h"

#include <QCoreApplication>

#include <cmath>

// "TimeTexts" is the context the translation files these texts under.
QString TimeText(std::int32_t ms)
{
    // 1005 ms splits into 1 and 5; the 5 is shown without zero padding.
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
    // A sum of 1002 gives 200.4 and so 200; 1003 gives 200.6 and so 201.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(sum) / 5.0));
}

QString RunAverageText(const TrialTimeArray &times)
{
    return TimeText(RunAverage(times));
}

void ClearTimes(TrialTimeArray &times)
{
    times.fill(0);
}
