#pragma once
// The class overview charts' legend, drawn in the band the chart keeps for
// it under the plot: each entry its series' mark and its name, in as many
// rows as they need (LegendInRows). Qt's own legend keeps to one row and
// cuts the names that do not fit it, as English ones did.

#include "rules/OverviewChartLayout.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>

#include <functional>
#include <vector>

class QXYSeries;

class ChartLegend : public QGraphicsItem
{
public:
    ChartLegend(const QFont &font, QGraphicsItem *parent);

    // The entries, in this order: each series' name and its mark as it
    // stands now.
    void setEntries(const std::vector<const QXYSeries *> &series);
    QStringList texts() const;
    // Lays the entries out across the width (0: no width yet).
    void layOut(double width, const std::function<QStringList(const QString &, double)> &inLines);
    const LegendPlaces &places() const { return m_places; }
    const LegendMetrics &metrics() const { return m_metrics; }
    const QFont &font() const { return m_font; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    struct Mark {
        enum class Shape { Circle, Diamond, Line } shape = Shape::Circle;
        QBrush brush;
        QPen pen;
        double size = 0;
    };
    double markRoom() const;
    void paintMark(QPainter &painter, const Mark &mark, const QPointF &centre) const;

    QFont m_font;
    LegendMetrics m_metrics;
    QStringList m_texts;
    std::vector<Mark> m_marks;
    LegendPlaces m_places;
    double m_width = 0;
};
