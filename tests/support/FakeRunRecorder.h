#pragma once
// Keeps the runs a protocol records.

#include "rules/RunRecorder.h"

#include <vector>

class FakeRunRecorder : public RunRecorder
{
public:
    void recordRun(const RunOutcome &outcome) override { runs.push_back(outcome); }
    std::vector<RunOutcome> runs;
};
