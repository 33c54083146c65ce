/*
 * Computes chart geometry from plain numbers and measuring callbacks, without drawing anything.
 * The time axis is settled first, and its span then feeds the choice of label distance. Point
 * offsets and legend places are worked out independently of it; both fill greedily, in ascending
 * value or in text order, and never move an item to another place or row later.
 */
#include "OverviewChartLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

TimeAxisSpan TimeAxisSpanOf(const std::vector<double> &values)
{
    if (values.empty())
        return {0, 1000, 200};
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    // Values from 200 to 300 get the minimum margin of 20, so 180 to 320. Steps of 10 and 20 would
    // need 14 and 7 intervals; 25 needs 6, which gives an axis from 175 to 325.
    const double margin = std::max(20.0, 0.08 * (*highest - *lowest));
    const double low = std::max(0.0, *lowest - margin), high = *highest + margin;
    // At most six steps from end to end: labels that stay readable when the
    // chart is small.
    double step = 500;
    for (const double candidate : {10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0}) {
        if (std::ceil(high / candidate) - std::floor(low / candidate) <= 6) {
            step = candidate;
            break;
        }
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

double LabelInterval(const TimeAxisSpan &span, double labelWidth, double length)
{
    // The 0.5 rounds, so that a quotient just under a whole number does not lose a step.
    const int steps = int((span.high - span.low) / span.step + 0.5);
    for (int k = 1; k < steps; ++k) {
        // Six steps labelled at every second one need room for 6 / 2 + 1 = 4 labels.
        if ((steps / k + 1) * labelWidth <= length)
            return k * span.step;
    }
    // Last resort: labels at the two ends alone, whether or not they fit.
    return steps * span.step;
}

std::vector<double> SidewaysOffsets(const std::vector<double> &values, double closeness, double step,
                                    double limit)
{
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so equal values are placed in their input order and the picture stays the same from
    // run to run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> offsets(values.size(), 0.0);
    std::vector<size_t> placed;
    for (const size_t index : order) {
        // Only the points just below can be close: they were placed in
        // ascending order.
        const auto taken = [&](double offset) {
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                if (values[index] - values[*it] >= closeness)
                    break;
                // Half a step of tolerance avoids comparing floating-point offsets for equality.
                if (std::abs(offsets[*it] - offset) < step / 2)
                    return true;
            }
            return false;
        };
        double chosen = 0;
        // The small addition saves a ring when the division falls short: 0.3 / 0.1 gives slightly
        // less than 3.
        const int rings = int(limit / step + 1e-9);
        for (int ring = 0; ring <= rings; ++ring) {
            if (!taken(ring * step)) {
                chosen = ring * step;
                break;
            }
            if (ring > 0 && !taken(-ring * step)) {
                chosen = -ring * step;
                break;
            }
        }
        offsets[index] = chosen;
        placed.push_back(index);
    }
    return offsets;
}

LegendPlaces LegendInRows(const QStringList &texts, double width, const LegendMetrics &metrics,
                          const std::function<double(const QString &)> &widthOf,
                          const std::function<QStringList(const QString &, double)> &inLines)
{
    LegendPlaces places;
    for (const QString &text : texts) {
        LegendEntryPlace entry;
        entry.textWidth = widthOf(text);
        entry.lines = QStringList{text};
        const double room = width - metrics.markWidth;
        if (width > 0 && entry.textWidth > room) {
            entry.lines = inLines(text, room);
            entry.textWidth = 0;
            for (const QString &line : std::as_const(entry.lines))
                entry.textWidth = std::max(entry.textWidth, widthOf(line));
        }
        places.entries.push_back(entry);
    }
    // Rows filled in order; then each moved to the middle.
    size_t first = 0;
    double top = 0;
    while (first < places.entries.size()) {
        size_t end = first;
        double x = 0, rowHeight = 0;
        while (end < places.entries.size()) {
            LegendEntryPlace &entry = places.entries[end];
            // The first entry of a row is taken even if too wide, so the outer loop always
            // advances.
            const double left = end == first ? 0 : x + metrics.entryGap;
            const double right = left + metrics.markWidth + entry.textWidth;
            if (end > first && width > 0 && right > width)
                break;
            entry.x = left;
            entry.y = top;
            x = right;
            rowHeight = std::max(rowHeight, double(entry.lines.size()) * metrics.lineHeight);
            ++end;
        }
        const double shift = width > x ? (width - x) / 2 : 0;
        for (size_t i = first; i < end; ++i)
            places.entries[i].x += shift;
        top += rowHeight + metrics.rowGap;
        first = end;
    }
    // Takes off the gap added after the last row.
    places.height = places.entries.empty() ? 0 : top - metrics.rowGap;
    return places;
}
