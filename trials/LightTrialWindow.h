#pragma once
// The light-stimulus trial window: a tiger appears in the middle of a meadow.

#include "trials/TrialWindow.h"

class TigerPicture;

class LightTrialWindow : public TrialWindow
{
    Q_OBJECT
public:
    LightTrialWindow(Session &session, RunTable &table, SoundCues &sound, DisplayTiming &display,
                     RunRecorder &recorder);
    TigerPicture *tiger = nullptr;

    void prepareStimulus() override;
    bool stimulusAvailable() override { return true; }
    StimulusOnset presentStimulus() override;
    bool stimulusPerceived() override { return true; }
    void showStimulusFailure(StimulusFailure) override {}
    void withdrawStimulus() override;
};
