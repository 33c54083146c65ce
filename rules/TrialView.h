#pragma once
// The trial window as a run uses it.

#include <QString>

class TrialView
{
public:
    virtual ~TrialView() = default;
    virtual void prepareStimulus() = 0; // at Start, before the instructions go
    virtual void hideInstructions() = 0;
    virtual void presentStimulus() = 0; // just before the onset reading
    virtual void afterOnsetReading() = 0;
    virtual void withdrawStimulus() = 0;
    virtual void playResponseSound() = 0;
    virtual void showResult(const QString &trialLabel, const QString &timeLabel) = 0; // modal
    virtual void showFalseStart() = 0;                                                // modal
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0; // ends in RunProtocol::closeQuery
};
