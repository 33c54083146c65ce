#pragma once
// The false-start window: "フライング!!" with a warning sound; it closes by
// itself one second after it was created.

#include "common/NoEscapeDialog.h"
#include <QTimer>

class QFrame;
class QLabel;
class SoundCues;

class FalseStartDialog : public NoEscapeDialog
{
    Q_OBJECT
public:
    // over: the trial window to centre over.
    FalseStartDialog(SoundCues &sound, const QString &warningCue, const QWidget *over);
    QFrame *panel = nullptr;
    QLabel *warning = nullptr;
    QTimer closeTimer;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SoundCues &m_sound;
    QString m_warningCue;
    bool m_activated = false;
};
