#pragma once
// The four sound cues, played from memory through one audio output that is
// opened in the background and kept open. Playing returns at once; cues mix
// over one another. Through a PulseAudio server (also PipeWire's) a cue is
// placed at a known frame of the stream, so the server's timing of the
// stream tells when its first sample is heard; when the server goes away the
// output says so and connects again in the background. Where no such server
// answers at start, SDL (ALSA) plays the cues, and their onset is not known.
// Nothing here ever waits for a server on the caller's thread.

#include "rules/SoundCues.h"

#include <memory>

class SoundOutput final : public SoundCues
{
public:
    SoundOutput();
    ~SoundOutput() override;

    // Starts opening the audio output and prepares the cues; returns at once.
    void open();
    CueStart PlayResSound(const QString &name) override;
    bool cueHeard(const CueStart &cue) override;
    SoundStatus status() override;

    class Output;

private:
    Output *playing();

    struct Cues;
    std::unique_ptr<Cues> m_cues;
    std::unique_ptr<Output> m_sdl; // opened only when no server answers at start
    std::unique_ptr<Output> m_pulse;
    bool m_opened = false;
};
