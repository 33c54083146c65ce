#include "FontFitting.h"

#include <algorithm>
#include <cstdint>

int FittingFontSize(int size, int minSize, int room, const std::function<int(int)> &widthAt)
{
    const int width = widthAt(size);
    if (width <= room || size <= minSize)
        return size;
    // Widths grow about in proportion to the size: start there, then step,
    // since hinting and rounding make a size a little wider or narrower.
    int fitting = std::clamp(int(std::int64_t(size) * std::max(room, 0) / width), minSize, size - 1);
    while (fitting > minSize && widthAt(fitting) > room)
        --fitting;
    while (fitting + 1 < size && widthAt(fitting + 1) <= room)
        ++fitting;
    return fitting;
}

QString ElidedText(const QString &text, int room, const std::function<int(const QString &)> &widthOf)
{
    if (widthOf(text) <= room)
        return text;
    const QString ellipsis(u'…');
    // The longest start that fits with the ellipsis: widths grow with the
    // length, so halve the range.
    qsizetype fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        (widthOf(text.left(middle) + ellipsis) <= room ? fits : tooLong) = middle;
    }
    // Never half a character outside the basic plane.
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits) + ellipsis;
}
