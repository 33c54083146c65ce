#pragma once
// The four sound cues, played from memory through one audio output that is
// opened once and kept open. Playing returns at once; cues mix over one
// another. Through a PulseAudio server (also PipeWire's) a cue is placed at
// a known frame of the stream, so the server's clock tells when its first
// sample is heard; through SDL (ALSA, where no such server runs) it starts
// with the next block and its onset is not known. Without a sound device
// the program goes on silently.

#include "rules/SoundCues.h"

#include <memory>

class SoundOutput final : public SoundCues
{
public:
    SoundOutput();
    ~SoundOutput() override;

    // Opens the audio output and prepares the cues; silent when it cannot.
    void open();
    std::optional<std::int64_t> PlayResSound(const QString &name) override;
    // Which output plays: "pulse", "sdl", or "" for none.
    QString outputName() const;

    class Output;

private:
    struct Cues;
    std::unique_ptr<Cues> m_cues;
    std::unique_ptr<Output> m_output;
    bool m_opened = false;
};
