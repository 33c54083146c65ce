#pragma once
// The one text form of a time (result window, table, average) and the
// full-width digits of the result window and the printout.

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
QString IntToZenkaku(std::int64_t n);
// A translated text with a count: Japanese writes it in full-width digits
// (%1), a translation as it is (%n, already put in by the translation).
// Replaced rather than arg(): a text without %1 is no mistake here.
QString WithCount(QString translated, std::int64_t n);
void ClearTimes(TrialTimeArray &times);
