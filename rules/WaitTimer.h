#pragma once
// The one-shot timer of the wait before a stimulus, as the run protocol
// arms it; tests fire it themselves.

#include <cstdint>

class WaitTimer
{
public:
    virtual ~WaitTimer() = default;
    // Returns when the wait began, on the monotonic clock (nanoseconds).
    virtual std::int64_t start(int ms) = 0;
    virtual void stop() = 0;
};
