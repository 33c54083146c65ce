/*
 * A 41-pixel text between 0 and 100 starts at 29 centred, 57 right-aligned.
 */
#include "CellTextPlacement.h"

int CenteredTextX(int left, int right, int textWidth)
{
    return left + (right - left - textWidth) / 2;
}

int RightAlignedTextX(int right, int textWidth)
{
    return right - textWidth - 2;
}
