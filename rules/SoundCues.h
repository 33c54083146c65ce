#pragma once
// The four sound cues as the windows ask for them: "bird", "kasya",
// "tiger", "karasu" (any case). Playing returns at once and tells, where the
// sound output knows it, when the cue's first sample will be heard (on the
// monotonic clock, in nanoseconds). An unknown name is an error (AppError).

#include <QString>

#include <cstdint>
#include <optional>

class SoundCues
{
public:
    virtual ~SoundCues() = default;
    virtual std::optional<std::int64_t> PlayResSound(const QString &name) = 0;
};
