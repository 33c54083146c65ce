#include "TextRules.h"

#include <algorithm>
#include <cstdint>

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QPoint CenteredOver(const QRect &outer, QSize ownOuter)
{
    return {outer.left() + (outer.width() - ownOuter.width()) / 2,
            outer.top() + (outer.height() - ownOuter.height()) / 2};
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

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
