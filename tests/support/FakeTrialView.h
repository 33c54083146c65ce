#pragma once
// A trial window that logs what the run asks of it; its modal windows
// return at once, after an optional action "while they are up".

#include "FakeClock.h"
#include "rules/RunProtocol.h"
#include "rules/TrialView.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class FakeTrialView : public TrialView
{
public:
    void prepareStimulus() override { log.push_back("prepare"); }
    void hideInstructions() override { log.push_back("hide"); }
    bool stimulusAvailable() override { return available; }
    StimulusOnset presentStimulus() override
    {
        log.push_back("present");
        readsAtPresent = clock->reads;
        return {presented, onsetNs};
    }
    bool stimulusPerceived() override { return perceived; }
    void showStimulusFailure(StimulusFailure failure) override { failures.push_back(failure); }
    void withdrawStimulus() override { log.push_back("withdraw"); }
    void playResponseSound() override { log.push_back("kasya"); }
    void showResult(const QString &trial, const QString &time) override
    {
        results.push_back(trial + u' ' + time);
        if (duringModal)
            duringModal();
    }
    void showFalseStart() override
    {
        log.push_back("flying");
        ++falseStarts;
        if (duringModal)
            duringModal();
    }
    void showProgress(const QString &text) override { progress.push_back(text); }
    void bringToFront() override { log.push_back("front"); }
    void closeWindow() override
    {
        ++closes;
        protocol->closeQuery();
    }
    FakeClock *clock = nullptr;
    RunProtocol *protocol = nullptr;
    std::vector<std::string> log;
    QStringList results;
    QStringList progress; // what each wait said
    int falseStarts = 0;
    int closes = 0;
    int readsAtPresent = -1;
    std::optional<std::int64_t> onsetNs; // the onset the platform reports, if any
    bool available = true;               // the stimulus can be put out
    bool presented = true;               // ... and was, when the wait ended
    bool perceived = true;               // ... and reached the pupil
    std::vector<StimulusFailure> failures;
    std::function<void()> duringModal;
};
