#pragma once
// The class overview charts' marks on their frame (rules/ChartFrame): the
// box plot of a kind (Tukey's box and whiskers), every pupil's point beside
// it, spread sideways so that none hides another, and each pupil's light
// against their sound.

#include "rules/ChartFrame.h"
#include "rules/ClassOverview.h"

#include <QPointF>

#include <optional>
#include <vector>

// The box's place on the axis of categories and its half width there.
struct BoxPixels {
    QRectF box; // from the upper quartile down to the lower one
    double median = 0;
    double highWhisker = 0, lowWhisker = 0; // the whiskers' ends, each with a cap as wide as the box
};
BoxPixels BoxPixelsOf(const BoxFigures &box, double place, double halfWidth, const ChartFrame &frame);

struct PointMark {
    QPointF centre;
    bool outlier = false; // beyond the whiskers
};
// The pupils' figures of one kind around its place: points closer than
// about a marker's height set side by side, within the box's width.
std::vector<PointMark> PupilPoints(const std::vector<double> &values, const std::optional<BoxFigures> &box,
                                   double place, const ChartFrame &frame);

struct PairMark {
    QPointF centre; // at the light figure across and the sound figure up
    bool soundFaster = false;
};
// Pupils with both figures; the others are left out.
std::vector<PairMark> PairPoints(const std::vector<PupilSummary> &pupils, const ChartFrame &frame);
// Every figure the pair chart shows, for its axes.
std::vector<double> PairedFigures(const std::vector<PupilSummary> &pupils);
