#pragma once
// Each pupil's light figure against the same pupil's sound figure: a point
// below the diagonal (where light and sound are the same) is a pupil who was
// faster to sound. Pupils with only one of the two are left out. It needs
// no view (see OverviewChart).

#include "results/ClassChart.h"
#include "rules/ClassOverview.h"

class PairChart : public ClassChart
{
    Q_OBJECT
public:
    // Every text of the chart at least textFont's size.
    explicit PairChart(const QFont &textFont = QFont(), QGraphicsItem *parent = nullptr);

    void showPairs(const std::vector<PupilSummary> &pupils);
};
