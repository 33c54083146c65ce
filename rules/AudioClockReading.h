#pragma once
// Windows's audio clock (IAudioClock::GetPosition) says where a stream is:
// the device position, the sample heard now, in units of which the clock
// counts `frequency` a second (the stream's bytes on some systems, a 10 MHz
// count on others), and the moment of that position on the performance
// counter (QueryPerformanceCounter) in 100 ns units. The program's clock
// on Windows reads the same counter, but the moment is taken over as of now
// (its age on the counter, off the program's clock now), as the PulseAudio
// reports are: nothing rests on how the program's clock scales the counter,
// and a reading too old to time a cue is known as one.

#include "rules/QpcClock.h"

#include <cstdint>
#include <optional>

struct AudioClockReading {
    std::uint64_t position = 0;    // from the stream's start, frequency units a second
    std::uint64_t qpcPosition = 0; // the performance counter then, in 100 ns units
};

// The frame of a stream heard at a moment on the program's clock, as
// StreamClock takes its reports.
struct HeardReport {
    std::int64_t atNs = 0;
    std::int64_t frame = 0;
};

// The reading as a report for a stream of rate frames a second, given the
// performance counter now (its ticks and their rate) and the program's
// clock read just after it. The frame is the whole frame the position is
// in; the moment is that frame's start, to the nearest nanosecond. None
// when the reading lies ahead of now, is older than a report may be
// (StreamClock::MaxReportAgeNs), or comes from a clock of no frequency or
// of more than MaxAudioClockFrequency units a second.
constexpr std::uint64_t MaxAudioClockFrequency = 1'000'000'000;
std::optional<HeardReport> HeardAtReading(const AudioClockReading &reading, std::uint64_t frequency, int rate,
                                          std::int64_t qpcNowTicks, std::int64_t qpcTicksPerSecond,
                                          std::int64_t nowNs);
