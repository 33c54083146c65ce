#include "SoundTrialWindow.h"

#include "rules/SoundCues.h"

#include <QLabel>

SoundTrialWindow::SoundTrialWindow(Session &session, RunTable &table, SoundCues &sound, RunRecorder &recorder)
    : TrialWindow({StimulusKind::Sound,
                   {632, 446},
                   QStringLiteral(":/pictures/sky.bmp"),
                   QStringLiteral("鳥の声がした時、ウィンドウの中で"),
                   QColor(128, 0, 128),
                   53},
                  session, table, sound, recorder)
{
    setObjectName(QStringLiteral("soundTrial"));
    instructions->adjustSize();
    instructions->move(88, 100);
}

std::optional<std::int64_t> SoundTrialWindow::presentStimulus()
{
    m_sounding = true;
    return sound().PlayResSound(QStringLiteral("bird"));
}

void SoundTrialWindow::withdrawStimulus()
{
    m_sounding = false;
}
