/*
 * Halves the size differences; a window larger than outer overhangs it.
 */
#include "WindowPlacement.h"

QPoint CenteredOver(const QRect &outer, QSize ownOuter)
{
    return {outer.left() + (outer.width() - ownOuter.width()) / 2,
            outer.top() + (outer.height() - ownOuter.height()) / 2};
}
