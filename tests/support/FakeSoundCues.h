#pragma once
// Sound cues that are only listened to: the names played, in order.

#include "rules/SoundCues.h"

#include <QStringList>

class FakeSoundCues : public SoundCues
{
public:
    void PlayResSound(const QString &name) override { played << name; }
    QStringList played;
};
