#pragma once
// What the class overview's two charts share: their texts at least the size
// of one font, the time axis, starting afresh when the figures change, and a
// title broken into lines where it would be cut at the chart's width (in
// English above all).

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
    // The title as written, whatever lines it is shown in.
    const QString &fullTitle() const { return m_title; }

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void setFullTitle(const QString &title);
    // Breaks the title into lines to fit the chart's width; called again
    // when the size changes.
    void fitTitle();
    // Removes every series (deleted) and axis (deleted here: a removed axis
    // is the caller's).
    void clearChart();
    // A time axis over the span, titled with its unit, added to the chart.
    QValueAxis *addTimeAxis(const TimeAxisSpan &span, const QString &title, Qt::Alignment side);

private:
    QFont m_font;
    QString m_title;
};
