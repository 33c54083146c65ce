#pragma once
// Sound cues that are only listened to: the names played, in order.

#include "rules/SoundCues.h"

#include <QStringList>

class FakeSoundCues : public SoundCues
{
public:
    CueStart playCue(const QString &name) override
    {
        played << name;
        CueStart cue;
        cue.played = playing;
        cue.onsetNs = onsetNs;
        return cue;
    }
    bool cueHeard(const CueStart &cue) override { return cue.played && heard; }
    SoundStatus status() override { return soundStatus; }

    QStringList played;
    std::optional<std::int64_t> onsetNs; // what the output says of the cue's start
    bool playing = true;                 // the output takes cues
    bool heard = true;                   // ... and they are heard
    SoundStatus soundStatus{SoundStatus::State::Ready, QStringLiteral("fake"), QString()};
};
