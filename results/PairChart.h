#pragma once
// Each pupil's light figure against the same pupil's sound figure: a point
// below the diagonal (where light and sound are the same) is a pupil who was
// faster to sound. Pupils with only one of the two are left out.

#include "results/ClassChart.h"
#include "rules/ChartMarks.h"

#include <QCoreApplication>

class PairChart : public ClassChart
{
    Q_DECLARE_TR_FUNCTIONS(PairChart)
public:
    // Every text of the chart at least textFont's size.
    explicit PairChart(const QFont &textFont = QFont());

    void showPairs(const std::vector<PupilSummary> &pupils);

    // As last placed.
    const std::vector<PairMark> &points() const { return m_points; }

protected:
    void placeMarks() override;
    void paintMarks(QPainter &painter) const override;

private:
    std::vector<PupilSummary> m_pupils;
    std::vector<PairMark> m_points;
    QLineF m_diagonal;
    MarkStyle m_same, m_soundFaster, m_notFaster;
};
