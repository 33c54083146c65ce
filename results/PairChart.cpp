#include "PairChart.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

PairChart::PairChart(const QFont &textFont, QGraphicsItem *parent)
    : ClassChart(textFont, parent)
{
    setFullTitle(tr("ひとりひとりの光と音"));
}

void PairChart::showPairs(const std::vector<PupilSummary> &pupils)
{
    clearChart();
    // Two point series and the diagonal, however many pupils: a series per
    // pupil would make a class of hundreds slow to redraw.
    auto *soundFaster = new QScatterSeries;
    soundFaster->setName(tr("音が速い"));
    soundFaster->setColor(QColor(128, 40, 176));
    auto *notFaster = new QScatterSeries;
    notFaster->setName(tr("光が速い・同じ"));
    notFaster->setColor(QColor(224, 120, 0));
    std::vector<double> shown;
    for (const PupilSummary &pupil : pupils) {
        if (!pupil.lightFigure || !pupil.soundFigure)
            continue;
        (*pupil.soundFigure < *pupil.lightFigure ? soundFaster : notFaster)
            ->append(*pupil.lightFigure, *pupil.soundFigure);
        shown.push_back(*pupil.lightFigure);
        shown.push_back(*pupil.soundFigure);
    }
    for (QScatterSeries *points : {soundFaster, notFaster}) {
        points->setMarkerSize(10);
        points->setBorderColor(Qt::white);
    }
    const TimeAxisSpan span = TimeAxisSpanOf(shown);
    auto *same = new QLineSeries;
    same->setName(tr("光＝音"));
    same->setPen(QPen(Qt::darkGray, 1.5, Qt::DashLine));
    same->append(span.low, span.low);
    same->append(span.high, span.high);

    addSeries(same);
    addSeries(soundFaster);
    addSeries(notFaster);
    QValueAxis *light = addTimeAxis(span, tr("光（ms）"), Qt::AlignBottom);
    QValueAxis *sound = addTimeAxis(span, tr("音（ms）"), Qt::AlignLeft);
    for (QXYSeries *series : std::initializer_list<QXYSeries *>{same, soundFaster, notFaster}) {
        series->attachAxis(light);
        series->attachAxis(sound);
    }
    setLegendEntries({same, soundFaster, notFaster});
}
