#pragma once
// No sound at all, where this build has no output to play through: every
// sound trial says why it cannot measure.

#include "common/SoundBackend.h"

class SilentSoundOutput final : public SoundBackend
{
public:
    // reason: why there is no sound, for the teacher.
    explicit SilentSoundOutput(QString reason);

    void start(std::function<void()>) override {}
    CueStart play(const std::vector<float> *) override { return {}; }
    bool heard(const CueStart &) override { return false; }
    SoundStatus status() override;
    bool knowsOnsets() const override { return false; }
    QString description() const override;

private:
    QString m_reason;
};
