#pragma once
// The four sound cues as the windows ask for them: "bird", "kasya",
// "tiger", "karasu" (any case). Playing returns at once; an unknown name is
// an error (AppError).

#include <QString>

class SoundCues
{
public:
    virtual ~SoundCues() = default;
    virtual void PlayResSound(const QString &name) = 0;
};
