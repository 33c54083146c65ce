#pragma once
// Where the class overview's charts put things: the time axis's span and
// the sideways places of the pupils' points, so that the charts stay
// readable for a tight class and no point hides another; the legend's
// rows, so that no entry is cut in any language.

#include <QStringList>

#include <functional>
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
// The distance between two labels of a horizontal time axis as long as the
// length: the span's step or a whole number of steps, so that every label,
// as wide as labelWidth, stands whole beside the next.
double LabelInterval(const TimeAxisSpan &span, double labelWidth, double length);

// Sideways offsets (within ±limit) for points at the given values, in the
// values' order: points closer than `closeness` in value are put `step`
// apart, alternately right and left of the middle, so that each stays
// visible. Where the room runs out a point goes back to the middle.
std::vector<double> SidewaysOffsets(const std::vector<double> &values, double closeness, double step,
                                    double limit);

// A chart's legend across its width: each entry its mark, then its text, as
// many entries to a row as fit with a gap between two, each row centred. An
// entry too wide for a row of its own has its text in lines that fit beside
// its mark. Before the chart has a width (0) the entries stand in one row.
struct LegendMetrics {
    double markWidth = 0; // the mark and the space after it
    double entryGap = 0;
    double lineHeight = 0;
    double rowGap = 0;
};
struct LegendEntryPlace {
    double x = 0, y = 0; // the mark's left, the first line's top
    QStringList lines;
    double textWidth = 0; // the widest line
};
struct LegendPlaces {
    std::vector<LegendEntryPlace> entries; // in the texts' order
    double height = 0;
};
// widthOf measures a text in the legend's font; inLines breaks one into
// lines no wider than the room it is given.
LegendPlaces LegendInRows(const QStringList &texts, double width, const LegendMetrics &metrics,
                          const std::function<double(const QString &)> &widthOf,
                          const std::function<QStringList(const QString &, double)> &inLines);
