#pragma once
// The trial window as a run uses it.

#include <QString>

#include <cstdint>
#include <optional>

// The stimulus as the platform put it out.
struct StimulusOnset {
    bool presented = true; // false: it could not be put out at all
    // On the monotonic clock where the platform knows it; none: the onset
    // is the clock read right after the stimulus was put out.
    std::optional<std::int64_t> atNs;
};

// Why a trial could not be measured.
enum class StimulusFailure {
    Unavailable,  // the stimulus cannot be put out at all now (at Start)
    NotPresented, // it could not be put out when the wait ended
    NotPerceived, // it was put out, but did not reach the pupil when its onset said
};

class TrialView
{
public:
    virtual ~TrialView() = default;
    virtual void prepareStimulus() = 0; // at Start, before the instructions go
    virtual void hideInstructions() = 0;
    // Whether the stimulus can be put out now (asked at Start).
    virtual bool stimulusAvailable() = 0;
    // Puts the stimulus out: on the screen when this returns, or its sound
    // on its way.
    virtual StimulusOnset presentStimulus() = 0;
    // Whether the stimulus put out last reached the pupil as its onset said
    // (asked at the pupil's answer).
    virtual bool stimulusPerceived() = 0;
    // Tells the teacher why the trial is not measured; Start is offered
    // again.
    virtual void showStimulusFailure(StimulusFailure failure) = 0;
    virtual void withdrawStimulus() = 0;
    virtual void playResponseSound() = 0;
    virtual void showResult(const QString &trialLabel, const QString &timeLabel) = 0; // modal
    virtual void showFalseStart() = 0;                                                // modal
    // Where the pupil is in the run, said as each wait begins and kept
    // through its stimulus.
    virtual void showProgress(const QString &text) = 0;
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0; // ends in RunProtocol::closeQuery
};
