#pragma once
// The sound-stimulus trial window: a bird calls under a blue sky.

#include "trials/TrialWindow.h"

class SoundTrialWindow : public TrialWindow
{
    Q_OBJECT
public:
    SoundTrialWindow(Session &session, RunTable &table, SoundCues &sound, RunRecorder &recorder);
    // The bird has called and the pupil has not answered yet.
    bool sounding() const { return m_sounding; }

    void prepareStimulus() override {}
    std::optional<std::int64_t> presentStimulus() override;
    void withdrawStimulus() override;

private:
    bool m_sounding = false;
};
