/*
 * Runs the sound trial by playing the bird cue as the stimulus, with Sounding true from
 * presentation until withdrawal.
 */
#include "wave.h"

#include "common/sound.h"

QPointer<TfWave> fWave;

TfWave::TfWave()
    : TrialForm({StimulusKind::Sound, {632, 446}, QStringLiteral(":/pictures/sky.bmp"),
                 QStringLiteral("鳥の声がした時、ウィンドウの中で"), QColor(128, 0, 128), 53})
{
    setObjectName(QStringLiteral("fWave"));
    Label1->adjustSize();
    Label1->move(88, 100);
}

void TfWave::presentStimulus()
{
    Sounding = true;
    PlayResSound(QStringLiteral("bird"));
}

void TfWave::withdrawStimulus()
{
    // Only the flag changes here; no call stops playback.
    Sounding = false;
}

void TfWave::releaseGlobal()
{
    fWave = nullptr;
}
