/*
 * Turns the pupils' figures and the class figures into two box plots on one time axis. showFigures
 * stores the data per kind and hands the axes and the legend to the base class; placeMarks
 * converts the stored values to pixels through frame(); paintMarks draws only what was placed, so
 * placing has to come first. The constructor runs showFigures with no data, so that the title,
 * axes and legend are set from the start.
 */
#include "OverviewChart.h"

#include <QPainter>

namespace {

const QColor LightColour(255, 216, 0);
const QColor SoundColour(160, 64, 192);
// The box is half as wide as its kind's room.
constexpr double BoxHalfWidth = 0.25;

} // namespace

OverviewChart::OverviewChart(const QFont &textFont)
    : ClassChart(textFont)
    , m_point{MarkStyle::Shape::Circle, QColor(40, 40, 40, 170), QPen(Qt::white, 1), 9}
    , m_outlier{MarkStyle::Shape::Circle, QColor(208, 32, 32), QPen(Qt::white, 1), 11}
    , m_mean{MarkStyle::Shape::Diamond, QColor(0, 128, 96), QPen(Qt::black, 1), 18}
{
    // Index 0 is light and 1 is sound in m_kinds, in m_marks and in the axis's categories alike;
    // the index also serves as the x value of the kind's marks.
    m_kinds[0].colour = LightColour;
    m_kinds[1].colour = SoundColour;
    setFullTitle(tr("光と音の反応時間（ひとりひとりの中央値）"));
    showFigures({}, {});
}

void OverviewChart::showFigures(const std::vector<PupilSummary> &pupils, const ClassFigures &figures)
{
    // Pairs each kind's member of PupilSummary with its class figures, so that one loop serves
    // both. The vectors are held by reference, so the table must not outlive figures.
    const struct {
        std::optional<int> PupilSummary::*figure;
        const std::vector<double> &values;
        std::optional<double> mean;
    } kinds[] = {
        {&PupilSummary::lightFigure, figures.lightFigures, figures.lightMean},
        {&PupilSummary::soundFigure, figures.soundFigures, figures.soundMean},
    };
    bool outliers = false;
    for (int place = 0; place < 2; ++place) {
        Kind &kind = m_kinds[size_t(place)];
        kind.box = BoxOf(kinds[place].values);
        kind.mean = kinds[place].mean;
        kind.values.clear();
        for (const PupilSummary &pupil : pupils) {
            // The test is for the presence of a figure, not its value: a figure of 0 would still
            // give a point, while a pupil without one is skipped.
            if (const std::optional<int> &figure = pupil.*kinds[place].figure)
                kind.values.push_back(*figure);
        }
        outliers = outliers || (kind.box && !kind.box->outliers.empty());
    }
    // Both kinds stand on the same upright axis, so its span is taken from their figures together.
    std::vector<double> shown = figures.lightFigures;
    shown.insert(shown.end(), figures.soundFigures.begin(), figures.soundFigures.end());
    // The boxes are named by the axis; the legend explains the marks.
    std::vector<std::pair<QString, MarkStyle>> legend{{tr("ひとりひとり"), m_point}};
    if (outliers)
        legend.emplace_back(tr("外れ値（箱から遠い人）"), m_outlier);
    legend.emplace_back(tr("クラスの平均"), m_mean);
    setContents({{}, {tr("光"), tr("音")}, {}}, {TimeAxisSpanOf(shown), {}, tr("反応時間（ms）")},
                std::move(legend));
}

void OverviewChart::placeMarks()
{
    for (size_t place = 0; place < 2; ++place) {
        const Kind &kind = m_kinds[place];
        KindMarks &marks = m_marks[place];
        // Cleared first: a kind that now has no box or no mean must not keep the mark of earlier
        // data.
        marks.box.reset();
        if (kind.box)
            marks.box = BoxPixelsOf(*kind.box, double(place), BoxHalfWidth, frame());
        marks.points = PupilPoints(kind.values, kind.box, double(place), frame());
        marks.mean.reset();
        if (kind.mean)
            marks.mean = frame().pointOf(double(place), *kind.mean);
    }
}

void OverviewChart::paintMarks(QPainter &painter) const
{
    for (size_t place = 0; place < 2; ++place) {
        const KindMarks &marks = m_marks[place];
        if (const std::optional<BoxPixels> &box = marks.box) {
            painter.setPen(QPen(Qt::black, 1.5));
            painter.setBrush(m_kinds[place].colour);
            painter.drawRect(box->box);
            // Pixel y grows downward, so the high whisker runs up from the box's top edge and the
            // low one down from its bottom edge. The end caps are as wide as the box.
            const double left = box->box.left(), right = box->box.right(), middle = box->box.center().x();
            painter.drawLine(QPointF(left, box->median), QPointF(right, box->median));
            painter.drawLine(QPointF(middle, box->box.top()), QPointF(middle, box->highWhisker));
            painter.drawLine(QPointF(middle, box->box.bottom()), QPointF(middle, box->lowWhisker));
            painter.drawLine(QPointF(left, box->highWhisker), QPointF(right, box->highWhisker));
            painter.drawLine(QPointF(left, box->lowWhisker), QPointF(right, box->lowWhisker));
        }
    }
    // The points over both boxes, the means over every point.
    for (const KindMarks &marks : m_marks) {
        for (const PointMark &point : marks.points)
            PaintMark(painter, point.outlier ? m_outlier : m_point, point.centre,
                      point.outlier ? m_outlier.size : m_point.size);
    }
    for (const KindMarks &marks : m_marks) {
        if (marks.mean)
            PaintMark(painter, m_mean, *marks.mean, m_mean.size);
    }
}
