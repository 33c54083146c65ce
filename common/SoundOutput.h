#pragma once
// The four sound cues, played from memory through one audio output that is
// opened once and kept open. Playing returns at once; cues mix over one
// another. Without a sound device the program goes on silently.

#include "rules/SoundCues.h"

#include <memory>

class SoundOutput final : public SoundCues
{
public:
    SoundOutput();
    ~SoundOutput() override;

    // Opens the audio output and prepares the cues; silent when it cannot.
    void open();
    void PlayResSound(const QString &name) override;

private:
    struct Mixer;
    std::unique_ptr<Mixer> m_mixer;
};
