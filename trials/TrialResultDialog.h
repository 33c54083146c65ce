#pragma once
// The trial result window: which trial it was and its time, centred over
// the trial window.

#include "common/NoEscapeDialog.h"

class QFrame;
class QLabel;
class QPushButton;

class TrialResultDialog : public NoEscapeDialog
{
    Q_OBJECT
public:
    // over: the trial window to centre over and to take frame margins from.
    explicit TrialResultDialog(const QWidget *over);
    QFrame *panel = nullptr;
    QLabel *trialLabel = nullptr;
    QLabel *timeLabel = nullptr;
    QPushButton *okButton = nullptr;

    // Fills both labels and places the time 20 px short of the outer width;
    // a time too long for the design's font gets a smaller one.
    void setTexts(const QString &trial, const QString &time);
    // Outer size as the window manager will frame it.
    QSize outerSize() const;

private:
    const QWidget *m_over;
    int m_timeMiddle = 0; // the time label's vertical middle as designed
};

// Frame margins of a framed window here (those of the given window).
QMargins FrameMargins(const QWidget *window);
