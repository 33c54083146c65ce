#include "PreciseWaitTimer.h"

#include "rules/ResponseClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

PreciseWaitTimer::PreciseWaitTimer()
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
}

std::int64_t PreciseWaitTimer::start(int ms)
{
    m_scheduledMs = ms;
    const std::int64_t beganNs = MonotonicNs();
    m_dueNs = beganNs + std::int64_t(ms) * 1'000'000;
    timer.start(std::max(0, ms - EarlyMs));
    return beganNs;
}

void PreciseWaitTimer::stop()
{
    timer.stop();
}

std::int64_t PreciseWaitTimer::finishWait() const
{
    // A few milliseconds at most, on the user-interface thread: nothing else
    // is due before the stimulus anyway.
    // Asleep to within a quarter of a millisecond, then the rest spun out:
    // waking from a sleep alone can take longer than that.
    constexpr std::int64_t SpinNs = 250'000;
    const std::int64_t remainingNs = m_dueNs - MonotonicNs();
    if (remainingNs > SpinNs)
        std::this_thread::sleep_for(std::chrono::nanoseconds(remainingNs - SpinNs));
    std::int64_t now = MonotonicNs();
    while (now < m_dueNs)
        now = MonotonicNs();
    return now - m_dueNs;
}

void PreciseWaitTimer::endNow()
{
    m_dueNs = MonotonicNs();
    timer.start(0);
}
