/*
 * Draws a chart's legend as one graphics item, a mark beside each series name. setEntries copies
 * names, pens and brushes out of the series and keeps no pointer to them, so a later change to a
 * series shows only after another call. It also drops the old places, so layOut must follow before
 * paint has entries to draw. boundingRect and paint both work from the places layOut stored.
 */
#include "ChartLegend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScatterSeries>
#include <QXYSeries>

ChartLegend::ChartLegend(const QFont &font, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_font(font)
{
    const double line = QFontMetricsF(m_font).height();
    m_metrics = {1.5 * line, line, line, line / 4};
}

void ChartLegend::setEntries(const std::vector<const QXYSeries *> &series)
{
    // Must come before the places change, because boundingRect is computed from them and the scene
    // has to learn of the old area first.
    prepareGeometryChange();
    m_texts.clear();
    m_marks.clear();
    for (const QXYSeries *one : series) {
        m_texts << one->name();
        Mark mark;
        // A series that is not a scatter series gets a line sample; among scatter shapes only the
        // rotated rectangle becomes a diamond, the rest circles.
        if (const auto *points = qobject_cast<const QScatterSeries *>(one)) {
            mark.shape = points->markerShape() == QScatterSeries::MarkerShapeRotatedRectangle
                ? Mark::Shape::Diamond
                : Mark::Shape::Circle;
            mark.brush = points->brush();
            mark.pen = QPen(points->borderColor(), 1);
            mark.size = points->markerSize();
        } else {
            mark.shape = Mark::Shape::Line;
            mark.pen = one->pen();
        }
        m_marks.push_back(mark);
    }
    m_places = {};
}

QStringList ChartLegend::texts() const
{
    return m_texts;
}

void ChartLegend::layOut(double width, const std::function<QStringList(const QString &, double)> &inLines)
{
    prepareGeometryChange();
    m_width = std::max(width, 0.0);
    const QFontMetricsF metrics(m_font);
    // Measured in the font paint draws with, so the places fit the drawn text.
    m_places = LegendInRows(
        m_texts, m_width, m_metrics, [&](const QString &text) { return metrics.horizontalAdvance(text); },
        inLines);
}

QRectF ChartLegend::boundingRect() const
{
    // An entry wider than the legend widens the rectangle: x 0, markWidth 27 and textWidth 120
    // give 147 even where m_width is 100.
    double right = m_width;
    for (const LegendEntryPlace &entry : m_places.entries)
        right = std::max(right, entry.x + m_metrics.markWidth + entry.textWidth);
    return QRectF(0, 0, right, m_places.height);
}

void ChartLegend::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(m_font);
    const double ascent = QFontMetricsF(m_font).ascent();
    for (size_t i = 0; i < m_places.entries.size() && i < m_marks.size(); ++i) {
        const LegendEntryPlace &entry = m_places.entries[i];
        // The mark beside the first line, in the middle of its room.
        paintMark(*painter, m_marks[i],
                  QPointF(entry.x + markRoom() / 2, entry.y + m_metrics.lineHeight / 2));
        painter->setPen(Qt::black);
        // drawText takes the baseline, hence the ascent added to each line's top.
        for (int k = 0; k < entry.lines.size(); ++k)
            painter->drawText(
                QPointF(entry.x + m_metrics.markWidth, entry.y + k * m_metrics.lineHeight + ascent),
                entry.lines[k]);
    }
    painter->restore();
}

double ChartLegend::markRoom() const
{
    // The rest of the mark's width parts it from its text.
    return m_metrics.markWidth - m_metrics.lineHeight / 3;
}

void ChartLegend::paintMark(QPainter &painter, const Mark &mark, const QPointF &centre) const
{
    const double room = markRoom();
    // A line sample ignores mark.size and fills the room, from entry.x to entry.x + markRoom().
    if (mark.shape == Mark::Shape::Line) {
        painter.setPen(mark.pen);
        painter.drawLine(QPointF(centre.x() - room / 2, centre.y()),
                         QPointF(centre.x() + room / 2, centre.y()));
        return;
    }
    // No taller than a line, so that rows keep apart.
    const double half = std::min(mark.size, m_metrics.lineHeight) / 2;
    painter.setPen(mark.pen);
    painter.setBrush(mark.brush);
    if (mark.shape == Mark::Shape::Circle) {
        painter.drawEllipse(centre, half, half);
    } else {
        painter.drawPolygon(QPolygonF{centre + QPointF(0, -half), centre + QPointF(half, 0),
                                      centre + QPointF(0, half), centre + QPointF(-half, 0)});
    }
}
