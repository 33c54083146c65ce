#pragma once
// Small rules on texts and places that several windows share.

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// Leading and trailing characters of code 32 or less removed (a full-width
// blank stays).
QString TrimControl(const QString &text);
// The top-left corner that centres a window of the given outer size over an
// outer rectangle (a window's frame, or a screen's area).
QPoint CenteredOver(const QRect &outer, QSize ownOuter);
// The message of the application error box: a full stop is appended when the
// last character sorts after it.
QString ErrorBoxText(const QString &message);
// The font size for a text that must fit a room: size itself when the text
// fits at it, else the largest smaller size down to minSize at which it fits
// (minSize when none does). widthAt measures the text at a size.
int FittingFontSize(int size, int minSize, int room, const std::function<int(int)> &widthAt);
