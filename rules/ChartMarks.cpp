/*
 * Turns figures in the axes' units into pixel places by asking the ChartFrame, and paints nothing.
 * Boxes and pupils' points stand at a place on the axis across, while pair marks take a figure on
 * both axes. PairPoints and PairedFigures choose pupils by the same test, so the axes get the
 * figures of just the points placed.
 */
#include "ChartMarks.h"

#include <algorithm>

BoxPixels BoxPixelsOf(const BoxFigures &box, double place, double halfWidth, const ChartFrame &frame)
{
    const double left = frame.xOf(place - halfWidth), right = frame.xOf(place + halfWidth);
    const double top = frame.yOf(box.upperQuartile), bottom = frame.yOf(box.lowerQuartile);
    return {QRectF(left, top, right - left, bottom - top), frame.yOf(box.median), frame.yOf(box.highWhisker),
            frame.yOf(box.lowWhisker)};
}

std::vector<PointMark> PupilPoints(const std::vector<double> &values, const std::optional<BoxFigures> &box,
                                   double place, const ChartFrame &frame)
{
    const TimeAxisSpan &span = frame.uprightSpan();
    // One offset per value, in the same order, as the loop pairs them by index. A span of 450
    // makes the distance 10.
    const std::vector<double> offsets = SidewaysOffsets(values, (span.high - span.low) / 45, 0.06, 0.4);
    std::vector<PointMark> points;
    points.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // The search needs the outliers ascending and matches exact values; without a box no point
        // is an outlier.
        const bool outlier = box && std::binary_search(box->outliers.begin(), box->outliers.end(), values[i]);
        points.push_back({frame.pointOf(place + offsets[i], values[i]), outlier});
    }
    return points;
}

std::vector<PairMark> PairPoints(const std::vector<PupilSummary> &pupils, const ChartFrame &frame)
{
    std::vector<PairMark> points;
    for (const PupilSummary &pupil : pupils) {
        if (pupil.lightFigure && pupil.soundFigure)
            points.push_back({frame.pointOf(*pupil.lightFigure, *pupil.soundFigure),
                              *pupil.soundFigure < *pupil.lightFigure});
    }
    return points;
}

std::vector<double> PairedFigures(const std::vector<PupilSummary> &pupils)
{
    std::vector<double> shown;
    for (const PupilSummary &pupil : pupils) {
        if (pupil.lightFigure && pupil.soundFigure) {
            shown.push_back(*pupil.lightFigure);
            shown.push_back(*pupil.soundFigure);
        }
    }
    return shown;
}
