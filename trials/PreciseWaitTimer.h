#pragma once
// The wait before a stimulus on a precise Qt timer: a coarse timer may fire
// up to 5 % early or late, which would change the wait the pupil gets.

#include "rules/WaitTimer.h"

#include <QTimer>

class PreciseWaitTimer final : public WaitTimer
{
public:
    PreciseWaitTimer();
    void start(int ms) override;
    void stop() override;
    QTimer timer;
};
