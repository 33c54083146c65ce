#pragma once
// The one-shot timer of the wait before a stimulus, as the run protocol
// arms it; tests fire it themselves.

class WaitTimer
{
public:
    virtual ~WaitTimer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
};
