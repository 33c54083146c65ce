#pragma once
// One measurement run of five trials, as both trial windows run it. The
// protocol decides; the window (TrialView) shows. The clock, the wait timer
// and the table are injected so that tests can drive a run in fake time.
//
//   Ready --Start--> Waiting --wait elapsed--> Stimulus --press--> Waiting ...
//   Waiting --press--> false start, Waiting again from trial one
//   Waiting --stimulus cannot be put out--> Ready (the same trial)
//   Stimulus --press, stimulus not perceived--> Ready (the same trial)
//   any state --close--> Closed
// While a result or false-start window is up, the run is in Feedback and
// ignores presses and ticks.

#include "rules/ResponseClock.h"
#include "rules/RunRecorder.h"
#include "rules/RunState.h"
#include "rules/RunTable.h"
#include "rules/TrialView.h"
#include "rules/WaitTimer.h"

#include <QString>

enum class TrialState { Ready, Waiting, Stimulus, Feedback, Closed };

inline constexpr int MaxDoubleClickMs = 1000;

QString StimulusName(StimulusKind kind);
QString TrialLabel(int trialNumber);
// What a wait says of the run: the trial it leads to ("３／５回目"), or, after
// a false start, that the run starts again from the first.
QString NextTrialText(int trialNumber);
QString RestartText();
// The warning cue of a false start: a tiger in a light run, a crow in a
// sound run.
QString FalseStartSound(StimulusKind kind);

class RunProtocol
{
public:
    // doubleClickMs: the desktop's double-click interval. The second click of
    // a double click on Start or on the result's OK falls into the wait that
    // its first click began; within this time of such a wait's start a press
    // is no response (the shortest wait is 2,000 ms: no anticipation comes so
    // early). A desktop's interval counts for a second at most, so that most of
    // a wait is left to false starts.
    RunProtocol(StimulusKind kind, ResponseClock &clock, WaitTimer &timer, TrialView &view, RunTable &table,
                RunState &run, RunRecorder &recorder, int doubleClickMs);

    void create();      // opens the run's row
    void start();       // the Start button
    void waitElapsed(); // the wait timer fired
    // A mouse press on the stimulus area, with the display server's stamp on
    // the monotonic clock where the platform gives a usable one.
    void press(std::optional<std::int64_t> stampNs = std::nullopt);
    void closeQuery(); // the window is closing, whatever the reason

    TrialState state() const { return m_state; }
    int count() const { return m_count; }
    StimulusKind kind() const { return m_kind; }
    double startTime() const { return m_startTime; }
    double clickTime() const { return m_clickTime; }
    int scheduledWaitMs() const { return m_waitMs; }

private:
    // byClick: Start or the result's OK began it (a false start's window
    // closes by itself).
    void startWait(bool byClick);
    void validResponse();
    void falseStart();
    void stimulusFailed(StimulusFailure failure);

    StimulusKind m_kind;
    ResponseClock &m_clock;
    WaitTimer &m_timer;
    TrialView &m_view;
    RunTable &m_table;
    RunState &m_run;
    RunRecorder &m_recorder;
    int m_doubleClickMs;
    int m_falseStarts = 0;
    bool m_started = false; // Start was pressed at least once
    TrialState m_state = TrialState::Ready;
    int m_count = 0;
    int m_waitMs = 0;
    std::optional<double> m_clickedWaitStart; // the reading when a click began the current wait
    double m_startTime = 0;
    double m_clickTime = 0;
};
