/*
 * Computes window positions and sizes in whole pixels from the sizes passed in.
 */
#include "TrialLayout.h"

QRect StimulusRect(QSize outerSize)
{
    // An outer size of 1024 x 768 gives a 512 px square at (256, 128).
    const int side = outerSize.width() / 2;
    return {(outerSize.width() - side) / 2, (outerSize.height() - side) / 2, side, side};
}

int ResultLabelLeft(int windowOuterWidth, int labelWidth)
{
    return windowOuterWidth - labelWidth - 20;
}

int ResultLabelRoom(int windowOuterWidth)
{
    return ResultLabelLeft(windowOuterWidth, 0) - 16;
}

QSize FitPicture(QSize natural, QSize box)
{
    if (natural.width() <= box.width() && natural.height() <= box.height())
        return natural;
    return natural.scaled(box, Qt::KeepAspectRatio);
}
