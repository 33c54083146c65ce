#pragma once
// A response clock in fake time: tests move ms on and count the readings.

#include "rules/ResponseClock.h"

class FakeClock : public ResponseClock
{
public:
    static constexpr double Day = 46000;
    double now() override
    {
        ++reads;
        return Day + ms / double(MsPerDay);
    }
    double ms = 36'000'000; // 10:00
    int reads = 0;
};
