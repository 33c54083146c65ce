#pragma once
// Where the current run writes, and what it has measured so far.

#include "rules/RunTimes.h"
#include "rules/WaitSequence.h"

#include <cstdint>

struct RunState {
    // The results-table row of the current or last run; the table has
    // currentRow + 1 rows.
    std::int32_t currentRow = 0;
    // The current run's times in ms; trial k is element k - 1.
    TrialTimeArray trialTimes{};
    // The waits run on from one run to the next.
    WaitSequence waits;
};
