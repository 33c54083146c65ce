#pragma once
// The light-stimulus trial window: a tiger appears in the middle of a meadow.

#include "trials/TrialWindow.h"

class TigerPicture;

class LightTrialWindow : public TrialWindow
{
    Q_OBJECT
public:
    LightTrialWindow(Session &session, RunTable &table, SoundCues &sound, RunRecorder &recorder);
    TigerPicture *tiger = nullptr;

    void prepareStimulus() override;
    std::optional<std::int64_t> presentStimulus() override;
    void withdrawStimulus() override;
};
