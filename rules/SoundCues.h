#pragma once
// The four sound cues as the windows ask for them: "bird", "kasya",
// "tiger", "karasu" (any case). Playing returns at once and tells whether
// the cue is on its way and, where the sound output knows it, when its
// first sample will be heard (on the monotonic clock, in nanoseconds). An
// unknown name is an error (AppError).

#include <QString>

#include <cstdint>
#include <optional>

// A cue as the output took it.
struct CueStart {
    bool played = false;                 // on its way to the output
    std::optional<std::int64_t> onsetNs; // when its first sample is heard, where known
    std::int64_t frame = 0;              // where it starts in the output's stream
    std::uint64_t breaks = 0;            // the stream's breaks before it (see CueStream)
};

// Whether the output can play cues, and if not, why.
struct SoundStatus {
    enum class State {
        Ready,       // cues play
        Starting,    // the output is still being opened
        Unavailable, // no output can play now; it is tried again in the background
    };
    State state = State::Starting;
    QString output; // the sound server or library, as it names itself
    QString reason; // what failed, in the library's own words
};

class SoundCues
{
public:
    virtual ~SoundCues() = default;
    virtual CueStart playCue(const QString &name) = 0;
    // Whether the cue was, or is about to be, heard when its onset said: the
    // output has played past its first sample with no break since it was
    // placed. Asked after the pupil answered.
    virtual bool cueHeard(const CueStart &cue) = 0;
    virtual SoundStatus status() = 0;
};
