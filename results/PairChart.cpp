#include "PairChart.h"

#include <QCategoryAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

PairChart::PairChart(const QFont &textFont, QGraphicsItem *parent)
    : ClassChart(textFont, parent)
{
    setTitle(tr("ひとりひとりの光と音"));
}

void PairChart::showPairs(const std::vector<PupilSummary> &pupils)
{
    clearChart();
    std::vector<double> shown;
    for (const PupilSummary &pupil : pupils) {
        if (pupil.lightFigure && pupil.soundFigure) {
            shown.push_back(*pupil.lightFigure);
            shown.push_back(*pupil.soundFigure);
        }
    }
    auto *sides = new QCategoryAxis;
    sides->setRange(-0.25, 1.25);
    sides->setStartValue(-0.25);
    sides->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    sides->append(tr("光"), 0);
    sides->append(tr("音"), 1);
    sides->setLabelsFont(textFont());
    sides->setGridLineVisible(false);
    addAxis(sides, Qt::AlignBottom);
    QValueAxis *times = addTimeAxis(TimeAxisSpanOf(shown));

    // One line a pupil; the legend names the two colours once each.
    const QString soundFaster = tr("音が速い");
    const QString notFaster = tr("光が速い・同じ");
    bool soundFasterNamed = false, notFasterNamed = false;
    for (const PupilSummary &pupil : pupils) {
        if (!pupil.lightFigure || !pupil.soundFigure)
            continue;
        const bool faster = *pupil.soundFigure < *pupil.lightFigure;
        auto *line = new QLineSeries;
        line->setName(faster ? soundFaster : notFaster);
        line->setPen(QPen(faster ? QColor(128, 40, 176) : QColor(224, 120, 0), 2));
        line->setPointsVisible(true);
        line->append(0, *pupil.lightFigure);
        line->append(1, *pupil.soundFigure);
        addSeries(line);
        line->attachAxis(sides);
        line->attachAxis(times);
        bool &named = faster ? soundFasterNamed : notFasterNamed;
        for (QLegendMarker *marker : legend()->markers(line))
            marker->setVisible(!named);
        named = true;
    }
}
