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
    // A stamp on the monotonic clock counts from 10:00 in this fake time.
    double readingAt(std::int64_t monotonicNs) override
    {
        return Day + (36'000'000 + monotonicNs / 1e6) / double(MsPerDay);
    }
    // The fake time now as a stamp on the monotonic clock (readingAt's
    // inverse), read without counting.
    std::int64_t monotonicNs() const { return std::int64_t((ms - 36'000'000) * 1e6); }
    double ms = 36'000'000; // 10:00
    int reads = 0;
};
