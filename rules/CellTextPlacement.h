#pragma once
// Where a text starts in a cell of the results table as it is painted.

int CenteredTextX(int left, int right, int textWidth);
int RightAlignedTextX(int right, int textWidth);
inline int CellTextTop(int top)
{
    return top + 7;
}
