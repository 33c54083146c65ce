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
