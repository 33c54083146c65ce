#pragma once
// The wait before a stimulus, ended to within a fraction of a millisecond
// and never early. Qt's precise timers round their sleep up to whole
// milliseconds and fire after whatever the event loop is doing, so the Qt
// timer is set a little early and the rest of the wait is slept out to the
// due time on the monotonic clock (see finishWait).

#include "rules/WaitTimer.h"

#include <QTimer>

#include <cstdint>

class PreciseWaitTimer final : public WaitTimer
{
public:
    // How much earlier than due the Qt timer is set.
    static constexpr int EarlyMs = 8;

    PreciseWaitTimer();
    std::int64_t start(int ms) override;
    void stop() override;
    bool isActive() const { return timer.isActive(); }
    int scheduledMs() const { return m_scheduledMs; }
    // Called when timer fires: sleeps until the wait is due; returns how late
    // the wait ended, in nanoseconds.
    std::int64_t finishWait() const;
    // Ends the running wait at once (tests, and the stress test's hail).
    void endNow();
    QTimer timer;

private:
    std::int64_t m_dueNs = 0;
    int m_scheduledMs = 0;
};
