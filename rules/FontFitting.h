#pragma once
// The size at which a text fits the room it has, in a window or on the page.

#include <QString>

#include <functional>

// The font size for a text that must fit a room: size itself when the text
// fits at it, else the largest smaller size down to minSize at which it fits
// (minSize when none does). widthAt measures the text at a size.
int FittingFontSize(int size, int minSize, int room, const std::function<int(int)> &widthAt);

// The text cut short at its end with "…" so that it fits the room: the text
// itself when it fits, "…" alone when nothing more does. widthOf measures a
// text in the font it is drawn in.
QString ElidedText(const QString &text, int room, const std::function<int(const QString &)> &widthOf);
