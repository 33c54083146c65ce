#pragma once
// SDL's own output (ALSA where no sound server runs): a cue starts with the
// next block SDL asks for; when that block is heard, SDL does not tell, so
// the onset is the clock read after the cue was handed over. SDL is opened
// on a thread of its own: its PipeWire output can wait for ever where there
// is no sink, and then the sound is unavailable after a time limit. The
// library itself is loaded there too; where it is missing, the output says so.

#include "common/SoundBackend.h"

#include <memory>

class SdlSoundOutput final : public SoundBackend
{
public:
    // SDL is opened on the opening thread, from libraryFile.
    explicit SdlSoundOutput(const QString &libraryFile = QStringLiteral("libSDL2-2.0.so.0"));
    ~SdlSoundOutput() override;

    // The last output tried: it hands on to none, so unreachable is never
    // called.
    void start(std::function<void()> unreachable) override;
    CueStart play(const std::vector<float> *samples) override;
    bool heard(const CueStart &cue) override;
    SoundStatus status() override;
    bool knowsOnsets() const override { return false; }
    QString description() const override;

private:
    class Device;
    std::unique_ptr<Device> m_device;
};
