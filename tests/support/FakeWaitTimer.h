#pragma once
// A wait timer that only records: tests fire the wait themselves. A wait
// begins at the fake clock's time.

#include "FakeClock.h"
#include "rules/WaitTimer.h"

#include <vector>

class FakeWaitTimer : public WaitTimer
{
public:
    std::int64_t start(int ms) override
    {
        running = true;
        intervals.push_back(ms);
        return clock ? clock->monotonicNs() : 0;
    }
    void stop() override { running = false; }
    const FakeClock *clock = nullptr;
    bool running = false;
    std::vector<int> intervals;
};
