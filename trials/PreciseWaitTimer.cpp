#include "PreciseWaitTimer.h"

PreciseWaitTimer::PreciseWaitTimer()
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
}

void PreciseWaitTimer::start(int ms)
{
    timer.start(ms);
}

void PreciseWaitTimer::stop()
{
    timer.stop();
}
