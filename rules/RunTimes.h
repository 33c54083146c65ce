#pragma once
// A run's five trial times: the one text form of a time (result window,
// table, average, printout) and the run's average.

#include <QString>

#include <array>
#include <cstdint>

using TrialTimeArray = std::array<std::int32_t, 5>;

// Whole seconds with "秒　", then the milliseconds with "m秒"; no seconds
// part under one second.
QString TimeText(std::int32_t ms);
// Mean of the five times, rounded half to even.
std::int32_t RunAverage(const TrialTimeArray &times);
QString RunAverageText(const TrialTimeArray &times);
void ClearTimes(TrialTimeArray &times);
