/*
 * The stimulus is a picture over the meadow, hidden until its onset. prepareStimulus places the
 * tiger and scales its pixmap ahead of time, presentStimulus shows it and returns the onset, and
 * withdrawStimulus hides it again. A press on the tiger itself goes to respondToPress.
 */
#include "LightTrialWindow.h"

#include "rules/TrialLayout.h"
#include "trials/TigerPicture.h"

#include <QLabel>
#include <QPushButton>

LightTrialWindow::LightTrialWindow(Session &session, RunTable &table, SoundCues &sound,
                                   DisplayTiming &display, RunRecorder &recorder)
    : TrialWindow({StimulusKind::Light,
                   {640, 480},
                   QStringLiteral(":/pictures/meadow.argb"),
                   tr("トラが出現したときに、ウィンドウの中で"),
                   QColor(0, 255, 255),
                   63},
                  session, table, sound, display, recorder)
{
    setObjectName(QStringLiteral("lightTrial"));
    instructions->setGeometry(56, 15, 553, 161);
    tiger = new TigerPicture(this);
    tiger->setObjectName(QStringLiteral("tiger"));
    tiger->setAccessibleName(tr("トラ"));
    tiger->setGeometry(152, 48, 257, 265);
    tiger->hide();
    connect(tiger, &PressArea::pressed, this, &LightTrialWindow::respondToPress);
    // A child created later is stacked above its siblings, so without these calls the tiger would
    // lie over the text and the button.
    instructions->raise();
    startButton->raise();
}

void LightTrialWindow::prepareStimulus()
{
    tiger->setGeometry(StimulusRect(outerSize()));
    // Qt holds back a hidden widget's resize event until it is shown, so relying on resizeEvent
    // would put the scaling into the onset.
    tiger->prepare();
}

StimulusOnset LightTrialWindow::presentStimulus()
{
    // On the screen now rather than at the next paint cycle; the onset is
    // the display server's time for it where the server tells one.
    tiger->setVisible(true);
    return traced({true, display().showNow(tiger)});
}

void LightTrialWindow::withdrawStimulus()
{
    tiger->hide();
}
