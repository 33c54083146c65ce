#pragma once
// Windows's performance counter (QueryPerformanceCounter), which its input,
// its compositor (DWM) and its audio clock stamp their moments with, and
// which the program's clock reads there too. A moment on the counter is
// taken over as its age on the counter off the program's clock now: nothing
// rests on how the program's clock scales the counter.

#include <cstdint>
#include <optional>

// The counter's ticks in 100 ns units, rounded down as Windows gives its
// counter times; no product overflows (the count of a 10 MHz counter fits
// whole, that of a slower one for millennia of uptime).
std::int64_t QpcTicksTo100ns(std::int64_t ticks, std::int64_t ticksPerSecond);

// The moment the counter read thenTicks on the program's clock, given the
// counter now and the program's clock read just after it; its age rounded
// down to 100 ns, so never earlier than it was. None when it lies ahead of
// now or more than maxAgeNs back, or the counter has no rate.
std::optional<std::int64_t> QpcMomentToProgramNs(std::int64_t thenTicks, std::int64_t nowTicks,
                                                 std::int64_t ticksPerSecond, std::int64_t nowNs,
                                                 std::int64_t maxAgeNs);
