#pragma once
// The size at which a text fits the room it has, in a window or on the page.

#include <functional>

// The font size for a text that must fit a room: size itself when the text
// fits at it, else the largest smaller size down to minSize at which it fits
// (minSize when none does). widthAt measures the text at a size.
int FittingFontSize(int size, int minSize, int room, const std::function<int(int)> &widthAt);
