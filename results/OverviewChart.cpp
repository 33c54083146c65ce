#include "OverviewChart.h"

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

const QColor LightColour(255, 216, 0);
const QColor SoundColour(160, 64, 192);

} // namespace

OverviewChart::OverviewChart(const QFont &textFont, QGraphicsItem *parent)
    : ClassChart(textFont, parent)
{
    setFullTitle(tr("光と音の反応時間（ひとりひとりの中央値）"));
}

void OverviewChart::showFigures(const std::vector<PupilSummary> &pupils, const ClassFigures &figures)
{
    clearChart();
    auto *boxes = new QBoxPlotSeries;
    boxes->setBoxWidth(0.5);
    auto *points = new QScatterSeries;
    points->setName(tr("ひとりひとり"));
    points->setMarkerSize(9);
    points->setColor(QColor(40, 40, 40, 170));
    points->setBorderColor(Qt::white);
    auto *outliers = new QScatterSeries;
    outliers->setName(tr("外れ値（箱から遠い人）"));
    outliers->setMarkerSize(11);
    outliers->setColor(QColor(208, 32, 32));
    outliers->setBorderColor(Qt::white);
    auto *means = new QScatterSeries;
    means->setName(tr("クラスの平均"));
    means->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    means->setMarkerSize(18);
    means->setColor(QColor(0, 128, 96));
    means->setBorderColor(Qt::black);

    std::vector<double> shown = figures.lightFigures;
    shown.insert(shown.end(), figures.soundFigures.begin(), figures.soundFigures.end());
    const TimeAxisSpan span = TimeAxisSpanOf(shown);
    // Points closer than about a marker's height are set side by side.
    const double closeness = (span.high - span.low) / 45;

    const struct {
        QString name;
        QColor colour;
        std::optional<int> PupilSummary::*figure;
        const std::vector<double> &values;
        std::optional<double> mean;
    } kinds[] = {
        {tr("光"), LightColour, &PupilSummary::lightFigure, figures.lightFigures, figures.lightMean},
        {tr("音"), SoundColour, &PupilSummary::soundFigure, figures.soundFigures, figures.soundMean},
    };
    for (int place = 0; place < 2; ++place) {
        const auto &kind = kinds[place];
        auto *set = new QBoxSet(kind.name);
        set->setBrush(kind.colour);
        set->setPen(QPen(Qt::black, 1.5));
        const std::optional<BoxFigures> box = BoxOf(kind.values);
        if (box) {
            set->setValue(QBoxSet::LowerExtreme, box->lowWhisker);
            set->setValue(QBoxSet::LowerQuartile, box->lowerQuartile);
            set->setValue(QBoxSet::Median, box->median);
            set->setValue(QBoxSet::UpperQuartile, box->upperQuartile);
            set->setValue(QBoxSet::UpperExtreme, box->highWhisker);
        }
        boxes->append(set);
        std::vector<double> values;
        for (const PupilSummary &pupil : pupils) {
            if (const std::optional<int> &figure = pupil.*kind.figure)
                values.push_back(*figure);
        }
        const std::vector<double> offsets = SidewaysOffsets(values, closeness, 0.06, 0.4);
        for (size_t i = 0; i < values.size(); ++i) {
            const bool outlier
                = box && std::binary_search(box->outliers.begin(), box->outliers.end(), values[i]);
            (outlier ? outliers : points)->append(place + offsets[i], values[i]);
        }
        if (kind.mean)
            means->append(place, *kind.mean);
    }
    addSeries(boxes);
    addSeries(points);
    addSeries(outliers);
    addSeries(means);

    auto *kindsAxis = new QBarCategoryAxis;
    kindsAxis->append({kinds[0].name, kinds[1].name});
    kindsAxis->setLabelsFont(textFont());
    // The points stand on a hidden axis of the same span as the categories
    // (0 is light, 1 is sound), so that they can lie beside the box's middle.
    auto *places = new QValueAxis;
    places->setRange(-0.5, 1.5);
    places->setVisible(false);
    addAxis(kindsAxis, Qt::AlignBottom);
    addAxis(places, Qt::AlignBottom);
    QValueAxis *times = addTimeAxis(span, tr("反応時間（ms）"), Qt::AlignLeft);
    boxes->attachAxis(kindsAxis);
    boxes->attachAxis(times);
    for (QScatterSeries *series : {points, outliers, means}) {
        series->attachAxis(places);
        series->attachAxis(times);
    }
    // The boxes are named by the axis; the legend explains the marks.
    if (outliers->count() == 0)
        setLegendEntries({points, means});
    else
        setLegendEntries({points, outliers, means});
}
