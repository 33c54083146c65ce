#pragma once
// Windows's own audio (WASAPI) in shared mode, on a render thread of its
// own that waits on the stream's event and fills what the audio engine has
// taken, in the engine's format (floats or 16-bit samples, its channels and
// rate).
//
// The stream's clock (IAudioClock::GetPosition) says which sample is heard
// now and when, on the performance counter that the program's clock reads,
// so a cue placed at a later frame has a known onset; the clock is read at
// every event, about every 10 ms (see AudioClockReading, CueStream). A
// device that goes away, no device, or the audio service stopped: the
// reason is said, the cues placed before are heard only as far as the clock
// said, and the default device is opened again every second.

#include "common/SoundBackend.h"

#include <memory>

class WasapiSoundOutput final : public SoundBackend
{
public:
    WasapiSoundOutput();
    ~WasapiSoundOutput() override;

    // unreachable is called once, on the render thread, when the first
    // attempt found no device to play through.
    void start(std::function<void()> unreachable) override;
    CueStart play(const std::vector<float> *samples) override;
    bool heard(const CueStart &cue) override;
    SoundStatus status() override;
    bool knowsOnsets() const override { return true; }
    QString description() const override;

private:
    class Stream;
    std::shared_ptr<Stream> m_stream; // made when it starts; shared with its thread
};
