#pragma once
// The class overview's chart of light against sound: for each kind a box
// plot of the pupils' figures (Tukey's whiskers), every pupil's own figure
// as a point over it, spread sideways so that none hides another (points
// beyond the whiskers drawn as outliers), and the class mean, explained in
// the legend. It needs no view: the window shows it in a QChartView, the
// printed report draws it in a scene of its own.

#include "results/ClassChart.h"
#include "rules/ClassOverview.h"

class OverviewChart : public ClassChart
{
    Q_OBJECT
public:
    // Every text of the chart at least textFont's size (the table's text, or
    // larger).
    explicit OverviewChart(const QFont &textFont = QFont(), QGraphicsItem *parent = nullptr);

    void showFigures(const std::vector<PupilSummary> &pupils, const ClassFigures &figures);
};
