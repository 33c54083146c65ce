#pragma once
// The run state: who is measured and where the current run writes. It lives
// for the whole program and belongs to the title window's unit.

#include "common/func.h"

#include <QString>

#include <cstdint>

extern std::int32_t CurrentRow;   // results table row of the current or last run
extern TrialTimeArray TrialTimes; // the current run's times in ms
extern QString GradeText;
extern std::int32_t StudentNo;    // class * 100 + number, or 0
extern QString StudentName;
extern QString RosterDir;         // always ends with the folder separator

// Back to the values at program start (used by tests).
void ResetRunState();
