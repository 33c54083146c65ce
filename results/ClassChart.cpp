/*
 * Sets the fonts and the legend's place for a chart, and gives derived charts the means to empty
 * themselves and add a fresh time axis.
 */
#include "ClassChart.h"

#include <QLegend>
#include <QValueAxis>

ClassChart::ClassChart(const QFont &textFont, QGraphicsItem *parent)
    : QChart(parent)
    , m_font(textFont)
{
    legend()->setFont(m_font);
    legend()->setAlignment(Qt::AlignBottom);
    QFont title = m_font;
    title.setBold(true);
    setTitleFont(title);
    setBackgroundRoundness(0);
}

void ClassChart::clearChart()
{
    removeAllSeries();
    // axes() returns a list of its own, so removing axes inside the loop does not disturb it.
    for (QAbstractAxis *axis : axes()) {
        removeAxis(axis);
        delete axis;
    }
}

QValueAxis *ClassChart::addTimeAxis(const TimeAxisSpan &span, const QString &title, Qt::Alignment side)
{
    auto *times = new QValueAxis;
    times->setRange(span.low, span.high);
    times->setTickCount(span.tickCount());
    times->setLabelFormat(QStringLiteral("%d"));
    times->setLabelsFont(m_font);
    times->setTitleFont(m_font);
    times->setTitleText(title);
    // The chart owns the axis from here on; the caller still has to attach its series to it.
    addAxis(times, side);
    return times;
}
