/*
 * Steps a 32-bit linear congruential generator and scales its state to a range.
 */
#include "WaitSequence.h"

int WaitSequence::RandomBelow(int n)
{
    m_state = m_state * 134'775'813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * m_state) >> 32);
}

int WaitSequence::NextWaitMs()
{
    // From state 0 the first wait is 2,000 ms.
    return RandomBelow(200) * 10 + 2000;
}
