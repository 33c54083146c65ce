#pragma once
// The four sound cues, played from memory through one audio output that is
// opened in the background and kept open. Playing returns at once; cues mix
// over one another. The outputs are chosen at start (app/): the first
// (through a PulseAudio server, also PipeWire's, a cue is placed at a known
// frame of the stream, so the server's timing tells when its first sample is
// heard; when the server goes away the output says so and connects again in
// the background) and, where the first finds nothing to play through at
// start, a fallback (SDL on ALSA, whose onsets are not known). Nothing here
// ever waits for a server on the caller's thread.

#include "common/SoundBackend.h"

#include <memory>

class SoundOutput final : public SoundCues
{
public:
    explicit SoundOutput(std::unique_ptr<SoundBackend> first,
                         std::unique_ptr<SoundBackend> fallback = nullptr);
    ~SoundOutput() override;

    // Starts opening the audio output and prepares the cues; returns at once.
    void open();
    CueStart playCue(const QString &name) override;
    bool cueHeard(const CueStart &cue) override;
    SoundStatus status() override;

private:
    SoundBackend *playing();

    struct Cues;
    std::unique_ptr<Cues> m_cues;
    std::unique_ptr<SoundBackend> m_first;
    std::unique_ptr<SoundBackend> m_fallback; // started only when the first finds nothing at start
    bool m_opened = false;
};
