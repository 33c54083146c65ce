#pragma once
// Small rules on texts and places that several windows share.

#include <QPoint>
#include <QRect>
#include <QString>

// Leading and trailing characters of code 32 or less removed (a full-width
// blank stays).
QString TrimControl(const QString &text);
// The top-left corner that centres a window of the given outer size over an
// outer rectangle (a window's frame, or a screen's area).
QPoint CenteredOver(const QRect &outer, QSize ownOuter);
// The message of the application error box: a full stop is appended when the
// last character sorts after it.
QString ErrorBoxText(const QString &message);
