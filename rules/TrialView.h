#pragma once
// The trial window as a run uses it.

#include <QString>

#include <cstdint>
#include <optional>

class TrialView
{
public:
    virtual ~TrialView() = default;
    virtual void prepareStimulus() = 0; // at Start, before the instructions go
    virtual void hideInstructions() = 0;
    // Puts the stimulus out: on the screen when this returns, or its sound
    // on its way. Returns the onset on the monotonic clock where the platform
    // knows it; none: the onset is the clock read right after the return.
    virtual std::optional<std::int64_t> presentStimulus() = 0;
    virtual void withdrawStimulus() = 0;
    virtual void playResponseSound() = 0;
    virtual void showResult(const QString &trialLabel, const QString &timeLabel) = 0; // modal
    virtual void showFalseStart() = 0;                                                // modal
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0; // ends in RunProtocol::closeQuery
};
