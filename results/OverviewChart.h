#pragma once
// The class overview's chart of light against sound: for each kind a box
// plot of the pupils' figures (Tukey's whiskers), every pupil's own figure
// as a point over it, spread sideways so that none hides another (points
// beyond the whiskers drawn as outliers), and the class mean, explained in
// the legend.

#include "results/ClassChart.h"
#include "rules/ChartMarks.h"

#include <QCoreApplication>

#include <array>

class OverviewChart : public ClassChart
{
    Q_DECLARE_TR_FUNCTIONS(OverviewChart)
public:
    // Every text of the chart at least textFont's size (the table's text, or
    // larger).
    explicit OverviewChart(const QFont &textFont = QFont());

    void showFigures(const std::vector<PupilSummary> &pupils, const ClassFigures &figures);

    // Each kind's marks as last placed: light, then sound.
    struct KindMarks {
        std::optional<BoxPixels> box;
        std::vector<PointMark> points;
        std::optional<QPointF> mean;
    };
    const std::array<KindMarks, 2> &marks() const { return m_marks; }

protected:
    void placeMarks() override;
    void paintMarks(QPainter &painter) const override;

private:
    struct Kind {
        QColor colour;
        std::optional<BoxFigures> box;
        std::vector<double> values; // the pupils' figures
        std::optional<double> mean;
    };
    std::array<Kind, 2> m_kinds;
    std::array<KindMarks, 2> m_marks;
    MarkStyle m_point, m_outlier, m_mean;
};
