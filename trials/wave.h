#pragma once
// The sound-stimulus trial window: a bird calls under a blue sky.

#include "trials/TrialForm.h"

class TfWave : public TrialForm
{
    Q_OBJECT
public:
    TfWave();
    bool Sounding = false;

    void prepareStimulus() override {}
    void presentStimulus() override;
    void afterOnsetReading() override {}
    void withdrawStimulus() override;

protected:
    void releaseGlobal() override;
};

extern QPointer<TfWave> fWave;
