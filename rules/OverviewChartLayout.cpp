/*
 * Works out chart geometry from plain numbers: a time axis with round ends, and sideways shifts
 * that part points of nearly equal value. The two functions share no state.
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
    // At least 20 on either side, so that equal values still get an axis of some length.
    const double margin = std::max(20.0, 0.08 * (*highest - *lowest));
    const double low = std::max(0.0, *lowest - margin), high = *highest + margin;
    // At most six steps from end to end: labels that stay readable when the
    // chart is small.
    double step = 500;
    for (const double candidate : {10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0}) {
        // For 200 and 400 the span is 180 to 420: step 25 needs 17 - 7 = 10 steps, step 50 needs 9
        // - 3 = 6, so the axis runs from 150 to 450.
        if (std::ceil(high / candidate) - std::floor(low / candidate) <= 6) {
            step = candidate;
            break;
        }
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::vector<double> SidewaysOffsets(const std::vector<double> &values, double closeness, double step,
                                    double limit)
{
    // Indexes are sorted, not values, so the offsets come back in the caller's order.
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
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
                if (std::abs(offsets[*it] - offset) < step / 2)
                    return true;
            }
            return false;
        };
        // Stays 0 when every ring is taken: the point then overlaps in the middle instead of
        // passing the limit.
        double chosen = 0;
        // The small addition saves a ring from rounding: 0.3 / 0.1 comes out just below 3.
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
