#pragma once
// What the class overview's two charts share, drawn by our own code on a
// QPainter: the frame (rules/ChartFrame: the title in lines where it would
// be cut, the legend in rows under the plot, the axes with their ticks,
// grid lines, labels and titles) laid out for the rect it is painted in,
// with every text at least the size of one font. The window paints a chart
// in a ChartView, the printed report on the page, from the same code.

#include "rules/ChartFrame.h"

#include <QBrush>
#include <QFont>
#include <QPen>

#include <vector>

class QPainter;

class ClassChart
{
public:
    explicit ClassChart(const QFont &textFont);
    virtual ~ClassChart();
    ClassChart(const ClassChart &) = delete;
    ClassChart &operator=(const ClassChart &) = delete;

    const QFont &textFont() const { return m_font; }
    const QFont &titleFont() const { return m_titleFont; }
    // The title as written, whatever lines it is shown in.
    const QString &fullTitle() const { return m_title; }
    QStringList legendTexts() const;
    // The frame as last laid out, at the size last given.
    const ChartFrame &frame() const { return m_frame; }
    // Lays the chart out for a rect of this size.
    void layOut(const QSizeF &size);
    // Paints the chart filling the rect, laid out for its size.
    void paint(QPainter &painter, const QRectF &rect);

protected:
    // A mark as the plot and the legend draw it, `size` across.
    struct MarkStyle {
        enum class Shape { Circle, Diamond, Line } shape = Shape::Circle;
        QBrush brush;
        QPen pen;
        double size = 0;
    };
    static void PaintMark(QPainter &painter, const MarkStyle &style, const QPointF &centre, double size);

    // Laid out with the contents that follow.
    void setFullTitle(const QString &title);
    // The axes and the legend's entries of new figures; lays the chart out
    // again at its size.
    void setContents(const ChartAxis &across, const ChartAxis &upright,
                     std::vector<std::pair<QString, MarkStyle>> legend);
    // The marks' places from the frame just laid out.
    virtual void placeMarks() = 0;
    virtual void paintMarks(QPainter &painter) const = 0;

private:
    void paintFrame(QPainter &painter) const;
    void paintLegend(QPainter &painter) const;

    QFont m_font;
    QFont m_titleFont;
    QString m_title;
    ChartAxis m_across, m_upright;
    std::vector<std::pair<QString, MarkStyle>> m_legend;
    QSizeF m_size;
    ChartFrame m_frame;
};
