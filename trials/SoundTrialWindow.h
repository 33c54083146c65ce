#pragma once
// The sound-stimulus trial window: a bird calls under a blue sky. Where the
// bird cannot be heard, or not when the output said, the trial is not
// measured: the instruction gives way to the reason, and tells when the
// sound works again.

#include "rules/SoundCues.h"
#include "trials/TrialWindow.h"

#include <QTimer>

class SoundTrialWindow : public TrialWindow
{
    Q_OBJECT
public:
    SoundTrialWindow(Session &session, RunTable &table, SoundCues &sound, DisplayTiming &display,
                     RunRecorder &recorder);
    // The bird has called and the pupil has not answered yet.
    bool sounding() const { return m_sounding; }

    void hideInstructions() override;
    bool stimulusAvailable() override;
    void prepareStimulus() override {}
    StimulusOnset presentStimulus() override;
    bool stimulusPerceived() override;
    void showStimulusFailure(StimulusFailure failure) override;
    void withdrawStimulus() override;

private:
    void showInstruction(const QString &text);
    void checkSoundBack();

    bool m_sounding = false;
    CueStart m_bird;
    // While a failure is shown: looks whether the sound works again.
    QTimer m_soundWatch;
};
