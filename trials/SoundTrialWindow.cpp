/*
 * The stimulus is a cue played through SoundCues, with nothing drawn for it. presentStimulus keeps
 * the started cue in m_bird, and stimulusPerceived asks about that same cue, so it has to come
 * afterwards. On a failure the instruction label gives the reason, the Start button returns, and a
 * timer looks at the output every 500 ms until it is ready or the instructions are hidden.
 */
#include "SoundTrialWindow.h"

#include <QLabel>
#include <QPushButton>

SoundTrialWindow::SoundTrialWindow(Session &session, RunTable &table, SoundCues &sound,
                                   DisplayTiming &display, RunRecorder &recorder)
    : TrialWindow({StimulusKind::Sound,
                   {632, 446},
                   QStringLiteral(":/pictures/sky.argb"),
                   tr("鳥の声がした時、ウィンドウの中で"),
                   QColor(128, 0, 128),
                   53},
                  session, table, sound, display, recorder)
{
    setObjectName(QStringLiteral("soundTrial"));
    instructions->adjustSize();
    instructions->move(88, 100);
    m_soundWatch.setInterval(500);
    connect(&m_soundWatch, &QTimer::timeout, this, &SoundTrialWindow::checkSoundBack);
    // Said at once, before the pupil tries.
    if (sound.status().state == SoundStatus::State::Unavailable)
        showStimulusFailure(StimulusFailure::Unavailable);
}

void SoundTrialWindow::hideInstructions()
{
    // Stopped first, since a later tick could bring the instruction and the Start button back
    // during a trial.
    m_soundWatch.stop();
    TrialWindow::hideInstructions();
}

bool SoundTrialWindow::stimulusAvailable()
{
    // An output that is still Starting counts as available here.
    return sound().status().state != SoundStatus::State::Unavailable;
}

StimulusOnset SoundTrialWindow::presentStimulus()
{
    m_sounding = true;
    m_bird = sound().playCue(QStringLiteral("bird"));
    return traced({m_bird.played, m_bird.onsetNs});
}

bool SoundTrialWindow::stimulusPerceived()
{
    return sound().cueHeard(m_bird);
}

void SoundTrialWindow::withdrawStimulus()
{
    m_sounding = false;
}

void SoundTrialWindow::showStimulusFailure(StimulusFailure failure)
{
    const SoundStatus status = sound().status();
    QString reason = status.reason;
    // The status's own reason is used only if the state is neither Starting nor Ready and the text
    // is not empty. With Ready, the output works again by now, so the message says that the sound
    // broke off.
    if (status.state == SoundStatus::State::Starting)
        reason = tr("音の出力を準備しています");
    else if (status.state == SoundStatus::State::Ready || reason.isEmpty())
        reason = tr("音が途中で途切れました");
    const QString where = status.output.isEmpty() ? tr("サウンド出力") : status.output;
    if (failure == StimulusFailure::Unavailable)
        showInstruction(tr("音を出せないため、音の刺激は測定できません。\n（%1：%2）\n"
                           "音が出るようになったら、[Start !]ボタンを押してください。")
                            .arg(where, reason));
    else
        showInstruction(tr("鳥の声を再生できませんでした。この回は数えません。\n（%1：%2）\n"
                           "音が出るようになったら、[Start !]ボタンを押して続けてください。")
                            .arg(where, reason));
    m_soundWatch.start();
}

void SoundTrialWindow::checkSoundBack()
{
    // Starting is not enough: the watch keeps running until the state is Ready.
    if (sound().status().state != SoundStatus::State::Ready)
        return;
    m_soundWatch.stop();
    showInstruction(tr("音が出るようになりました。\n[Start !]ボタンを押して続けてください。"));
}

void SoundTrialWindow::showInstruction(const QString &text)
{
    // The instruction takes the window's word until Start is pressed again.
    progress->hide();
    instructions->setText(text);
    instructions->adjustSize();
    instructions->show();
    startButton->show();
    layoutControls();
}
