#pragma once
// What the class overview's two charts share: their texts at least the size
// of one font, the time axis, and starting afresh when the figures change.

#include "rules/OverviewChartLayout.h"

#include <QChart>
#include <QFont>

class QValueAxis;

class ClassChart : public QChart
{
    Q_OBJECT
public:
    explicit ClassChart(const QFont &textFont, QGraphicsItem *parent = nullptr);

    const QFont &textFont() const { return m_font; }

protected:
    // Removes every series (deleted) and axis (deleted here: a removed axis
    // is the caller's).
    void clearChart();
    // A time axis over the span, titled with its unit, added to the chart.
    QValueAxis *addTimeAxis(const TimeAxisSpan &span, const QString &title, Qt::Alignment side);

private:
    QFont m_font;
};
