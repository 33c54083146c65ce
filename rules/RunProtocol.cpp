#include "RunProtocol.h"

#include "rules/NumberTexts.h"
#include "rules/RunTimes.h"

#include <QCoreApplication>

#include <algorithm>

QString StimulusName(StimulusKind kind)
{
    return kind == StimulusKind::Light ? QCoreApplication::translate("RunProtocol", "光の刺激")
                                       : QCoreApplication::translate("RunProtocol", "音の刺激");
}

QString TrialLabel(int trialNumber)
{
    return WithCount(QCoreApplication::translate("RunProtocol", "第%1回目", nullptr, trialNumber),
                     trialNumber);
}

QString NextTrialText(int trialNumber)
{
    return WithCount(QCoreApplication::translate("RunProtocol", "%1／５回目", nullptr, trialNumber),
                     trialNumber);
}

QString RestartText()
{
    return QCoreApplication::translate("RunProtocol", "フライング！　１回目からやり直します。");
}

QString FalseStartSound(StimulusKind kind)
{
    return kind == StimulusKind::Light ? QStringLiteral("tiger") : QStringLiteral("karasu");
}

RunProtocol::RunProtocol(StimulusKind kind, ResponseClock &clock, WaitTimer &timer, TrialView &view,
                         RunTable &table, RunState &run, RunRecorder &recorder, int doubleClickMs)
    : m_kind(kind)
    , m_clock(clock)
    , m_timer(timer)
    , m_view(view)
    , m_table(table)
    , m_run(run)
    , m_recorder(recorder)
    , m_doubleClickMs(std::min(doubleClickMs, MaxDoubleClickMs))
{
}

void RunProtocol::create()
{
    m_timer.stop();
    m_count = 0;
    m_table.openRunRow(StimulusName(m_kind));
    ClearTimes(m_run.trialTimes);
}

void RunProtocol::start()
{
    if (m_state != TrialState::Ready)
        return;
    if (!m_view.stimulusAvailable()) {
        m_view.showStimulusFailure(StimulusFailure::Unavailable);
        return;
    }
    m_view.prepareStimulus();
    m_view.hideInstructions();
    m_started = true;
    startWait(true);
}

void RunProtocol::startWait(bool byClick)
{
    // Said now, not at the onset: nothing new is drawn on the stimulus' way
    // to the screen.
    const bool restarted = m_count == 0 && m_falseStarts > 0;
    m_view.showProgress(restarted ? RestartText() : NextTrialText(m_count + 1));
    m_waitMs = m_run.waits.NextWaitMs();
    m_state = TrialState::Waiting;
    const double began = m_clock.readingAt(m_timer.start(m_waitMs));
    m_clickedWaitStart = byClick ? std::optional(began) : std::nullopt;
}

void RunProtocol::waitElapsed()
{
    if (m_state != TrialState::Waiting)
        return;
    m_timer.stop();
    m_state = TrialState::Stimulus;
    const StimulusOnset onset = m_view.presentStimulus();
    // Nothing else is done between the stimulus' return and this reading.
    m_startTime = onset.atNs ? m_clock.readingAt(*onset.atNs) : m_clock.now();
    if (!onset.presented)
        stimulusFailed(StimulusFailure::NotPresented);
}

// The trial cannot be measured: nothing is written for it, and the run
// goes on with the same trial when Start is pressed again.
void RunProtocol::stimulusFailed(StimulusFailure failure)
{
    m_state = TrialState::Ready;
    m_view.withdrawStimulus();
    m_view.showStimulusFailure(failure);
}

void RunProtocol::press(std::optional<std::int64_t> stampNs)
{
    // The press time first, before any other work: the display server's
    // stamp where there is one, else the clock now.
    m_clickTime = stampNs ? m_clock.readingAt(*stampNs) : m_clock.now();
    if (m_state == TrialState::Closed || m_state == TrialState::Feedback)
        return;
    // A press before the onset is a false start, also when its event is
    // handled only after the stimulus came.
    const bool answer = m_state == TrialState::Stimulus && m_clickTime >= m_startTime;
    // ... unless it is the second click of the double click that began the
    // wait: then it never happened (nor does the table come over the window).
    if (m_state != TrialState::Ready && !answer && m_clickedWaitStart
        && TrialTime(*m_clickedWaitStart, m_clickTime) < m_doubleClickMs)
        return;
    m_table.showAndRaise();
    if (m_state == TrialState::Ready)
        return;
    if (answer) {
        if (!m_view.stimulusPerceived()) {
            stimulusFailed(StimulusFailure::NotPerceived);
            return;
        }
        validResponse();
    } else {
        falseStart();
    }
    if (m_state == TrialState::Closed)
        return;
    m_view.bringToFront();
    startWait(answer);
}

void RunProtocol::validResponse()
{
    ++m_count;
    m_state = TrialState::Feedback;
    m_view.withdrawStimulus();
    m_view.playResponseSound();
    const std::int32_t t = TrialTime(m_startTime, m_clickTime);
    m_run.trialTimes[size_t(m_count - 1)] = t;
    m_table.setCell(m_count, m_run.currentRow, TimeText(t));
    m_view.showResult(TrialLabel(m_count), TimeText(t));
    if (m_state != TrialState::Closed && m_count >= 5)
        m_view.closeWindow();
}

void RunProtocol::falseStart()
{
    m_timer.stop();
    m_state = TrialState::Feedback;
    // A press stamped in the wait may be handled after the onset: the
    // stimulus must not stay out through the next wait.
    m_view.withdrawStimulus();
    ++m_falseStarts;
    m_view.showFalseStart();
    if (m_state == TrialState::Closed)
        return; // closing has already judged the row
    m_table.clearRow(m_run.currentRow);
    ClearTimes(m_run.trialTimes);
    m_count = 0;
}

void RunProtocol::closeQuery()
{
    if (m_state == TrialState::Closed)
        return;
    m_timer.stop();
    const bool completed = !m_table.cell(5, m_run.currentRow).isEmpty();
    if (completed)
        m_table.setCell(6, m_run.currentRow, RunAverageText(m_run.trialTimes));
    else
        m_table.setCell(6, m_run.currentRow, QCoreApplication::translate("RunProtocol", "リタイア"));
    m_state = TrialState::Closed;
    // A window closed before its first start is no run of the pupil's: the
    // table shows it given up, the record leaves it out.
    if (m_started)
        m_recorder.recordRun({m_kind, m_run.trialTimes, m_count, completed, m_falseStarts});
}
