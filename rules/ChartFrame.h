#pragma once
// Where one of the class overview's charts puts its frame in a given area:
// the title (in lines where it would be cut), the legend in rows under the
// plot, the two axes' ticks, labels and titles, and the plot with what is
// left; and where a value lies on the plot. The charts paint what it
// places, on the screen and on paper alike, so that a test checks the
// places without pixels.

#include "rules/OverviewChartLayout.h"

#include <QRectF>
#include <QStringList>

#include <functional>
#include <vector>

// A time axis, or, where categories are given, one place for each (0, 1,
// …) and no unit.
struct ChartAxis {
    TimeAxisSpan span;
    QStringList categories;
    QString title;
};

// The charts' texts as measured in their fonts: widthOf and inLines in the
// text's font, titleInLines in the title's (bold) font.
struct ChartTexts {
    double lineHeight = 0;
    double titleLineHeight = 0;
    std::function<double(const QString &)> widthOf;
    std::function<double(const QString &)> titleWidthOf;
    std::function<QStringList(const QString &, double)> inLines;
    std::function<QStringList(const QString &, double)> titleInLines;
};

struct AxisTick {
    double value = 0;
    double pixel = 0;  // across: x; upright: y
    bool grid = false; // a grid line across the plot here
    QString label;     // empty where the labels are spaced out
    QRectF labelRect;  // where the label stands
};

class ChartFrame
{
public:
    ChartFrame() = default;
    ChartFrame(const QRectF &area, const QString &title, const ChartAxis &across, const ChartAxis &upright,
               const QStringList &legendTexts, const ChartTexts &texts);

    // Around the title, the plot and its labels, and the legend.
    static constexpr double Margin = 8;
    static constexpr double TickLength = 5;

    const QRectF &area() const { return m_area; }
    QRectF content() const;
    const QRectF &plot() const { return m_plot; }
    const QStringList &titleLines() const { return m_titleLines; }
    // The title's first line's top; each line centred.
    double titleTop() const { return m_area.top() + Margin; }
    const std::vector<AxisTick> &acrossTicks() const { return m_acrossTicks; }
    const std::vector<AxisTick> &uprightTicks() const { return m_uprightTicks; }
    // The grid lines between the categories, and at the ends.
    const std::vector<double> &categoryBorders() const { return m_categoryBorders; }
    // The axes' titles: the across one under its labels, the upright one
    // turned a quarter left beside its labels (its rect as it stands).
    const QRectF &acrossTitleRect() const { return m_acrossTitle; }
    const QRectF &uprightTitleRect() const { return m_uprightTitle; }
    const QString &acrossTitle() const { return m_across.title; }
    const QString &uprightTitle() const { return m_upright.title; }
    const TimeAxisSpan &uprightSpan() const { return m_upright.span; }
    // The legend's entries, placed in the area.
    const LegendPlaces &legend() const { return m_legend; }
    const LegendMetrics &legendMetrics() const { return m_legendMetrics; }

    double xOf(double value) const;
    double yOf(double value) const;
    QPointF pointOf(double across, double upright) const { return {xOf(across), yOf(upright)}; }

private:
    std::vector<AxisTick> ticks(const ChartAxis &axis, bool across, const ChartTexts &texts) const;

    QRectF m_area;
    ChartAxis m_across, m_upright;
    QStringList m_titleLines;
    QRectF m_plot;
    std::vector<AxisTick> m_acrossTicks, m_uprightTicks;
    std::vector<double> m_categoryBorders;
    QRectF m_acrossTitle, m_uprightTitle;
    LegendMetrics m_legendMetrics;
    LegendPlaces m_legend;
};

// The legend's metrics for a line height: a mark and its gap 1.5 lines, a
// line between entries, a quarter line between rows.
LegendMetrics LegendMetricsFor(double lineHeight);
