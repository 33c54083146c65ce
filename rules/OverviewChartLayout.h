#pragma once
// Where the class overview's charts put things: the time axis's span and
// the sideways places of the pupils' points, so that the charts stay
// readable for a tight class and no point hides another.

#include <vector>

// The time axis: the values with a margin, in whole steps of a round size
// (10, 20, 25, 50, 100, 200, 250 or 500 ms) and never below zero, so that a
// class whose figures lie close together fills the chart instead of
// crowding at one end of an axis that starts at zero.
struct TimeAxisSpan {
    double low = 0, high = 0, step = 0;
    int tickCount() const { return int((high - low) / step + 0.5) + 1; }
};
TimeAxisSpan TimeAxisSpanOf(const std::vector<double> &values);

// Sideways offsets (within ±limit) for points at the given values, in the
// values' order: points closer than `closeness` in value are put `step`
// apart, alternately right and left of the middle, so that each stays
// visible. Where the room runs out a point goes back to the middle.
std::vector<double> SidewaysOffsets(const std::vector<double> &values, double closeness, double step,
                                    double limit);
