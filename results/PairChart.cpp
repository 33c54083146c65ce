/*
 * Plots light across and sound upright on equal time axes, with a dashed diagonal for equal
 * figures. showPairs keeps the pupils and sets the axes; placeMarks derives the points and the
 * diagonal from them for the current frame, and paintMarks draws the result.
 */
#include "PairChart.h"

#include <QPainter>

PairChart::PairChart(const QFont &textFont)
    : ClassChart(textFont)
    , m_same{MarkStyle::Shape::Line, {}, QPen(Qt::darkGray, 1.5, Qt::DashLine), 0}
    , m_soundFaster{MarkStyle::Shape::Circle, QColor(128, 40, 176), QPen(Qt::white, 1), 10}
    , m_notFaster{MarkStyle::Shape::Circle, QColor(224, 120, 0), QPen(Qt::white, 1), 10}
{
    setFullTitle(tr("ひとりひとりの光と音"));
    showPairs({});
}

void PairChart::showPairs(const std::vector<PupilSummary> &pupils)
{
    // Kept as a copy, because placeMarks needs the pupils again for each new placing.
    m_pupils = pupils;
    // One span for both axes makes the diagonal run from corner to corner of the plot.
    const TimeAxisSpan span = TimeAxisSpanOf(PairedFigures(pupils));
    setContents(
        {span, {}, tr("光（ms）")}, {span, {}, tr("音（ms）")},
        {{tr("光＝音"), m_same}, {tr("音が速い"), m_soundFaster}, {tr("光が速い・同じ"), m_notFaster}});
}

void PairChart::placeMarks()
{
    // Drawn in a loop, however many pupils: a class of hundreds redraws
    // at once.
    m_points = PairPoints(m_pupils, frame());
    const TimeAxisSpan &span = frame().uprightSpan();
    m_diagonal = QLineF(frame().pointOf(span.low, span.low), frame().pointOf(span.high, span.high));
}

void PairChart::paintMarks(QPainter &painter) const
{
    painter.setPen(m_same.pen);
    painter.drawLine(m_diagonal);
    for (const PairMark &point : m_points) {
        // A tie counts as not faster, as the legend's third entry says.
        const MarkStyle &style = point.soundFaster ? m_soundFaster : m_notFaster;
        PaintMark(painter, style, point.centre, style.size);
    }
}
