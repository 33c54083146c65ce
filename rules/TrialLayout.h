#pragma once
// Placement rules of the trial and feedback windows.

#include <QRect>
#include <QSize>

// The stimulus square at Start: half the outer width, centred by the outer
// size (so slightly right of and below the client area's centre).
QRect StimulusRect(QSize outerSize);
// Where the run's progress is shown: left of the stimulus square, 16 px in
// from the edges, so that it never covers the stimulus whatever the screen.
QRect ProgressRect(QSize outerSize, QSize clientSize);
// Left edge of the result window's time label: 20 px short of the outer width.
int ResultLabelLeft(int windowOuterWidth, int labelWidth);
// The widest time label that stays whole in the result window: from the
// trial label's left edge (16 px) to 20 px short of the outer width.
int ResultLabelRoom(int windowOuterWidth);
// Largest size of a picture drawn with its proportions kept, never enlarged.
QSize FitPicture(QSize natural, QSize box);
// Which rendering of a picture, made at its natural size times 1 and times 2,
// one of that many pixels is scaled down from: the 1x one when it is large
// enough, else the 2x one (only beyond twice the natural size is it enlarged).
int RenderingScale(QSize natural, QSize pixels);
