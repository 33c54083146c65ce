#pragma once
// What the class overview's two charts share: their texts at least the size
// of one font, the time axis, starting afresh when the figures change, and a
// title broken into lines where it would be cut at the chart's width (in
// English above all), and a legend in as many rows as its entries need
// under the plot.

#include "rules/OverviewChartLayout.h"

#include <QChart>
#include <QFont>

class ChartLegend;
class QValueAxis;
class QXYSeries;

class ClassChart : public QChart
{
    Q_OBJECT
public:
    explicit ClassChart(const QFont &textFont, QGraphicsItem *parent = nullptr);

    const QFont &textFont() const { return m_font; }
    // The title as written, whatever lines it is shown in.
    const QString &fullTitle() const { return m_title; }
    const ChartLegend &chartLegend() const { return *m_legend; }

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
    // The legend's entries: these series, named and marked as they are.
    void setLegendEntries(const std::vector<const QXYSeries *> &series);

private:
    // Where the title, the plot and the legend go: inside the margins.
    QRectF contentRect() const;
    // Lays the legend out across the chart's width and keeps its rows'
    // height free under the plot.
    void fitLegend();
    // Spaces the labels of the time axis across the plot so that each
    // stands whole; called again when the plot's size changes.
    void fitLabels();

    QFont m_font;
    QString m_title;
    QMargins m_margins;              // around everything but the legend
    ChartLegend *m_legend = nullptr; // a child item
    QValueAxis *m_across = nullptr;  // the time axis under the plot, if any
    TimeAxisSpan m_acrossSpan;
};
