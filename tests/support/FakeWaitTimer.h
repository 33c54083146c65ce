#pragma once
// A wait timer that only records: tests fire the wait themselves.

#include "rules/WaitTimer.h"

#include <vector>

class FakeWaitTimer : public WaitTimer
{
public:
    void start(int ms) override
    {
        running = true;
        intervals.push_back(ms);
    }
    void stop() override { running = false; }
    bool running = false;
    std::vector<int> intervals;
};
