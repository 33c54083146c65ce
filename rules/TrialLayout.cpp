/*
 * Works in plain pixel sizes and touches no window. The progress area is derived from the stimulus
 * square, so a change to the square moves both.
 */
#include "TrialLayout.h"

#include <algorithm>

QRect StimulusRect(QSize outerSize)
{
    const int side = outerSize.width() / 2;
    return {(outerSize.width() - side) / 2, (outerSize.height() - side) / 2, side, side};
}

QRect ProgressRect(QSize outerSize, QSize clientSize)
{
    constexpr int margin = 16;
    const int width = StimulusRect(outerSize).left() - 2 * margin;
    const int height = clientSize.height() - 2 * margin;
    // A window 60 wide has its square at 15, so the width would be 15 - 32 = -17; it is held at 0.
    return {margin, margin, std::max(0, width), std::max(0, height)};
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

int RenderingScale(QSize natural, QSize pixels)
{
    // One side beyond the natural size is enough to choose 2.
    return pixels.width() <= natural.width() && pixels.height() <= natural.height() ? 1 : 2;
}
