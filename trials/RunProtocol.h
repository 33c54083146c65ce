#pragma once
// One measurement run of five trials, as both trial windows run it. The
// protocol decides; the window (TrialView) shows. The clock and the wait
// timer are injected so that tests can drive a run in fake time.
//
//   Ready --Start--> Waiting --wait elapsed--> Stimulus --press--> Waiting ...
//   Waiting --press--> false start, Waiting again from trial one
//   any state --close--> Closed
// While a result or false-start window is up, the run is in Feedback and
// ignores presses and ticks.

#include "common/func.h"

#include <QString>

enum class StimulusKind { Light, Sound };
enum class TrialState { Ready, Waiting, Stimulus, Feedback, Closed };

class ResponseClock
{
public:
    virtual ~ResponseClock() = default;
    virtual double now() = 0;
};

class HighResClock final : public ResponseClock
{
public:
    double now() override { return HighResNow(); }
};

class WaitTimer
{
public:
    virtual ~WaitTimer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
};

// The results table as the run uses it.
class RunTable
{
public:
    virtual ~RunTable() = default;
    virtual void openRunRow(const QString &stimulus) = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString &text) = 0;
    virtual void clearRow(int row) = 0;
    virtual void showAndRaise() = 0;
};

// The trial window as the run uses it.
class TrialView
{
public:
    virtual ~TrialView() = default;
    virtual void prepareStimulus() = 0;  // at Start, before the instructions go
    virtual void hideInstructions() = 0;
    virtual void presentStimulus() = 0;  // just before the onset reading
    virtual void afterOnsetReading() = 0;
    virtual void withdrawStimulus() = 0;
    virtual void playResponseSound() = 0;
    virtual void showResult(const QString &trialLabel, const QString &timeLabel) = 0; // modal
    virtual void showFalseStart() = 0;   // modal
    virtual void bringToFront() = 0;
    virtual void closeWindow() = 0;      // ends in RunProtocol::closeQuery
};

QString StimulusName(StimulusKind kind);
QString TrialLabel(int trialNumber);

class RunProtocol
{
public:
    RunProtocol(StimulusKind kind, ResponseClock &clock, WaitTimer &timer, TrialView &view,
                RunTable &table);

    void create();       // opens the run's row
    void start();        // the Start button
    void waitElapsed();  // the wait timer fired
    void press();        // a mouse press on the stimulus area
    void closeQuery();   // the window is closing, whatever the reason

    TrialState state() const { return m_state; }
    int count() const { return m_count; }
    StimulusKind kind() const { return m_kind; }
    double startTime() const { return m_startTime; }
    double clickTime() const { return m_clickTime; }
    int scheduledWaitMs() const { return m_waitMs; }

private:
    void startWait();
    void validResponse();
    void falseStart();

    StimulusKind m_kind;
    ResponseClock &m_clock;
    WaitTimer &m_timer;
    TrialView &m_view;
    RunTable &m_table;
    TrialState m_state = TrialState::Ready;
    int m_count = 0;
    int m_waitMs = 0;
    double m_startTime = 0;
    double m_clickTime = 0;
};

// ---- Placement rules of the trial and feedback windows --------------------
#include <QRect>

// The stimulus square at Start: half the outer width, centred by the outer
// size (so slightly right of and below the client area's centre).
QRect StimulusRect(QSize outerSize);
// Left edge of the result window's time label: 20 px short of the outer width.
int ResultLabelLeft(int windowOuterWidth, int labelWidth);
// Largest size of a picture drawn with its proportions kept, never enlarged.
QSize FitPicture(QSize natural, QSize box);
