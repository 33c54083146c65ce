#pragma once
// One way of putting the cues out: through a sound server that tells when
// they are heard (PulseSoundOutput), through Windows's audio engine, whose
// clock tells it (WasapiSoundOutput), through SDL without onsets
// (SdlSoundOutput), or not at all (SilentSoundOutput). SoundOutput holds
// the ones app/ chose at start. Every call may come from any thread and
// returns at once.

#include "rules/SoundCues.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

class SoundBackend
{
public:
    // The cues are mono at Rate; every stream plays floats on two channels.
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;
    static constexpr int FrameBytes = Channels * sizeof(float);

    virtual ~SoundBackend() = default;

    // Starts opening the output in the background. unreachable is called at
    // most once, when the first attempt found nothing to play through, so
    // that the next output can be started.
    virtual void start(std::function<void()> unreachable) = 0;
    // Schedules the samples as early as the stream allows, where the stream
    // plays (and, where it has a clock, where its time is known now).
    virtual CueStart play(const std::vector<float> *samples) = 0;
    virtual bool heard(const CueStart &cue) = 0;
    virtual SoundStatus status() = 0;
    // Whether the cues it plays carry their onset.
    virtual bool knowsOnsets() const = 0;
    // How it times a cue, in words for a teacher.
    virtual QString description() const = 0;
};

// An output's reason when its server or device never answered.
inline QString NoAnswer()
{
    return QCoreApplication::translate("SoundOutput", "応答がありません");
}
