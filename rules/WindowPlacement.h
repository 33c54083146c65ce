#pragma once
// Where a window goes: centred over its owner or over a screen.

#include <QPoint>
#include <QRect>

// The top-left corner that centres a window of the given outer size over an
// outer rectangle (a window's frame, or a screen's area).
QPoint CenteredOver(const QRect &outer, QSize ownOuter);
