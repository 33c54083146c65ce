#pragma once
// Sound cues that are only listened to: the names played, in order.

#include "rules/SoundCues.h"

#include <QStringList>

class FakeSoundCues : public SoundCues
{
public:
    std::optional<std::int64_t> PlayResSound(const QString &name) override
    {
        played << name;
        return onsetNs;
    }
    QStringList played;
    std::optional<std::int64_t> onsetNs; // what the output says of the cue's start
};
