#pragma once
// The random waits before a stimulus. The session sets the state it starts
// from (Session, at random; tests, as they need), and the sequence runs on
// across runs, so that every run of a session gets fresh waits.

#include <cstdint>

class WaitSequence
{
public:
    // A pseudo-random whole number 0 .. n - 1.
    int RandomBelow(int n);
    // Milliseconds of the next wait before a stimulus: 2,000 .. 3,990.
    int NextWaitMs();

    std::uint32_t state() const { return m_state; }
    void setState(std::uint32_t state) { m_state = state; }

private:
    std::uint32_t m_state = 0;
};
