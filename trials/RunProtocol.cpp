/*
 * Runs one measurement as a state machine: a wait, a stimulus, a press, then the next wait, until
 * five times stand in the current table row. A press during the wait discards the row and starts
 * again from trial one. Closing in any state fills in the final column. The view calls that show
 * results are modal, so the state can change before they return and is read again afterwards.
 */
#include "RunProtocol.h"

#include "app/runstate.h"

QString StimulusName(StimulusKind kind)
{
    return kind == StimulusKind::Light ? QStringLiteral("光の刺激") : QStringLiteral("音の刺激");
}

QString TrialLabel(int trialNumber)
{
    return QStringLiteral("第") + IntToZenkaku(trialNumber) + QStringLiteral("回目");
}

RunProtocol::RunProtocol(StimulusKind kind, ResponseClock &clock, WaitTimer &timer,
                         TrialView &view, RunTable &table)
    : m_kind(kind)
    , m_clock(clock)
    , m_timer(timer)
    , m_view(view)
    , m_table(table)
{
}

void RunProtocol::create()
{
    m_timer.stop();
    m_count = 0;
    m_table.openRunRow(StimulusName(m_kind));
    ClearTimes(TrialTimes);
}

void RunProtocol::start()
{
    if (m_state != TrialState::Ready)
        return;
    m_view.prepareStimulus();
    m_view.hideInstructions();
    startWait();
}

void RunProtocol::startWait()
{
    m_waitMs = NextWaitMs();
    m_state = TrialState::Waiting;
    m_timer.start(m_waitMs);
}

void RunProtocol::waitElapsed()
{
    // A timeout that arrives after a false start or a close finds another state and is dropped.
    if (m_state != TrialState::Waiting)
        return;
    m_timer.stop();
    m_state = TrialState::Stimulus;
    m_view.presentStimulus();
    // The onset is read once the stimulus has been handed over (picture made
    // visible, sound started) and before anything else is done.
    m_startTime = m_clock.now();
    m_view.afterOnsetReading();
}

void RunProtocol::press()
{
    // The press time is read before any other work.
    m_clickTime = m_clock.now();
    if (m_state == TrialState::Closed || m_state == TrialState::Feedback)
        return;
    // The table comes forward even for a press before Start, which otherwise has no effect.
    m_table.showAndRaise();
    if (m_state == TrialState::Ready)
        return;
    if (m_state == TrialState::Stimulus)
        validResponse();
    else
        falseStart();
    // Closed here means that the fifth result or the user ended the run, so no new wait may begin.
    if (m_state == TrialState::Closed)
        return;
    m_view.bringToFront();
    startWait();
}

void RunProtocol::validResponse()
{
    ++m_count;
    m_state = TrialState::Feedback;
    m_view.withdrawStimulus();
    m_view.playResponseSound();
    const std::int32_t t = TrialTime(m_startTime, m_clickTime);
    // The count was raised first, so trials 1 to 5 fill indexes 0 to 4 and table columns 1 to 5.
    TrialTimes[size_t(m_count - 1)] = t;
    m_table.setCell(m_count, CurrentRow, TimeText(t));
    m_view.showResult(TrialLabel(m_count), TimeText(t));
    if (m_state != TrialState::Closed && m_count >= 5)
        m_view.closeWindow();
}

void RunProtocol::falseStart()
{
    m_timer.stop();
    m_state = TrialState::Feedback;
    m_view.showFalseStart();
    if (m_state == TrialState::Closed)
        return; // closing has already judged the row
    m_table.clearRow(CurrentRow);
    ClearTimes(TrialTimes);
    m_count = 0;
}

void RunProtocol::closeQuery()
{
    if (m_state == TrialState::Closed)
        return;
    m_timer.stop();
    // Column 5 is filled only by the fifth valid press, so an empty cell marks an abandoned run.
    if (!m_table.cell(5, CurrentRow).isEmpty())
        m_table.setCell(6, CurrentRow, RunAverageText(TrialTimes));
    else
        m_table.setCell(6, CurrentRow, QStringLiteral("リタイア"));
    m_state = TrialState::Closed;
}

QRect StimulusRect(QSize outerSize)
{
    // An outer size of 1000 x 700 gives a side of 500 at left 250, top 100.
    const int side = outerSize.width() / 2;
    return {(outerSize.width() - side) / 2, (outerSize.height() - side) / 2, side, side};
}

int ResultLabelLeft(int windowOuterWidth, int labelWidth)
{
    return windowOuterWidth - labelWidth - 20;
}

QSize FitPicture(QSize natural, QSize box)
{
    if (natural.width() <= box.width() && natural.height() <= box.height())
        return natural;
    return natural.scaled(box, Qt::KeepAspectRatio);
}
