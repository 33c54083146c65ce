#pragma once
// Where a run goes when it ends: with five valid times, or given up after
// Start was pressed at least once.

#include "rules/RunTimes.h"
#include "rules/StimulusKind.h"

struct RunOutcome {
    StimulusKind kind = StimulusKind::Light;
    TrialTimeArray times{}; // the first `measured` are the run's valid times
    int measured = 0;
    bool completed = false; // five valid times; otherwise given up
    int falseStarts = 0;
};

class RunRecorder
{
public:
    virtual ~RunRecorder() = default;
    virtual void recordRun(const RunOutcome &outcome) = 0;
};
