/*
 * Works out where everything in a chart stands: title lines, legend, plot rectangle, ticks,
 * category borders and axis titles. The constructor takes the room for texts off the area's edges
 * and gives the plot what is left; ticks, xOf and yOf then map values into that plot. Text sizes
 * come from the ChartTexts passed in, and nothing is painted here.
 */
#include "ChartFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// Between a label and its tick, and between the labels and a title.
constexpr double LabelGap = 3;

// The values of a time axis's steps, from its low end to its high end.
std::vector<double> StepsOf(const TimeAxisSpan &span)
{
    // Each value is computed from the low end rather than by adding to the one before, so rounding
    // errors do not build up along the axis.
    std::vector<double> values;
    for (int k = 0; k < span.tickCount(); ++k)
        values.push_back(span.low + k * span.step);
    return values;
}

double WidestLabel(const TimeAxisSpan &span, const ChartTexts &texts)
{
    double widest = 0;
    for (const double value : StepsOf(span))
        widest = std::max(widest, texts.widthOf(QString::number(value)));
    return widest;
}

} // namespace

LegendMetrics LegendMetricsFor(double lineHeight)
{
    return {1.5 * lineHeight, lineHeight, lineHeight, lineHeight / 4};
}

ChartFrame::ChartFrame(const QRectF &area, const QString &title, const ChartAxis &across,
                       const ChartAxis &upright, const QStringList &legendTexts, const ChartTexts &texts)
    : m_area(area)
    , m_across(across)
    , m_upright(upright)
    , m_legendMetrics(LegendMetricsFor(texts.lineHeight))
{
    // The order matters from here on: the title lines and the legend's height decide the plot, and
    // the ticks, borders and axis titles are placed from the finished plot.
    const QRectF inside = content();
    const double line = texts.lineHeight;
    // Before the chart has a width its title stands as written.
    m_titleLines = title.isEmpty() ? QStringList()
        : inside.width() <= 0 || texts.titleWidthOf(title) <= inside.width()
        ? QStringList{title}
        : texts.titleInLines(title, inside.width());

    m_legend = LegendInRows(legendTexts, std::max(inside.width(), 0.0), m_legendMetrics, texts.widthOf,
                            texts.inLines);
    // The legend was laid out from its own origin; this moves it to the left and bottom edges of
    // the content.
    for (LegendEntryPlace &entry : m_legend.entries) {
        entry.x += inside.left();
        entry.y += inside.bottom() - m_legend.height;
    }

    // Room for the top label's upper half under the title, and for the
    // right end's label's half beside the plot.
    double top = inside.top() + m_titleLines.size() * texts.titleLineHeight;
    top += m_titleLines.isEmpty() ? line / 2 : 0.75 * line;
    // Half a line between the plot's labels and the legend.
    double bottom = inside.bottom() - (m_legend.entries.empty() ? 0 : m_legend.height + line / 2);
    if (!across.title.isEmpty())
        bottom -= line + LabelGap;
    // The room for tick labels is taken whether or not the axis has a title.
    bottom -= line + LabelGap + TickLength;
    double left = inside.left() + WidestLabel(upright.span, texts) + LabelGap + TickLength;
    if (!upright.title.isEmpty())
        left += line + LabelGap;
    // The last label of a time axis is centred on the plot's right end, so half the widest label
    // has to fit beside it. Category labels stand inside the plot's width and need only the small
    // minimum.
    const double right = inside.right()
        - (across.categories.isEmpty() ? std::max(WidestLabel(across.span, texts) / 2, 4.0) : 4.0);
    // An area too small for its texts gives a plot of zero width or height, never a negative one.
    m_plot = QRectF(left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0));

    m_acrossTicks = ticks(across, true, texts);
    m_uprightTicks = ticks(upright, false, texts);
    // There is one border more than there are categories. With two, k - 0.5 gives -0.5, 0.5 and
    // 1.5, which xOf maps to the plot's left edge, middle and right edge.
    for (int k = 0; k <= int(across.categories.size()) && !across.categories.isEmpty(); ++k)
        m_categoryBorders.push_back(xOf(k - 0.5));

    const double labelsBottom = m_plot.bottom() + TickLength + LabelGap + line;
    const double acrossWidth = texts.widthOf(across.title);
    m_acrossTitle = across.title.isEmpty()
        ? QRectF()
        : QRectF(m_plot.center().x() - acrossWidth / 2, labelsBottom + LabelGap, acrossWidth, line);
    // This title's rectangle is one line wide and as tall as the text is long, for a text running
    // along the upright axis.
    const double uprightLength = texts.widthOf(upright.title);
    m_uprightTitle = upright.title.isEmpty()
        ? QRectF()
        : QRectF(inside.left(), m_plot.center().y() - uprightLength / 2, line, uprightLength);
}

QRectF ChartFrame::content() const
{
    return m_area.adjusted(Margin, Margin, -Margin, -Margin);
}

// On a category axis, whole numbers are the middles of equal rooms: with two categories, 0 lies at
// a quarter of the width and 1 at three quarters. On a time axis from 200 to 400, 250 lies at a
// quarter. The span's ends must differ, since their difference is the divisor.
double ChartFrame::xOf(double value) const
{
    if (!m_across.categories.isEmpty())
        return m_plot.left() + (value + 0.5) / double(m_across.categories.size()) * m_plot.width();
    return m_plot.left()
        + (value - m_across.span.low) / (m_across.span.high - m_across.span.low) * m_plot.width();
}

// Measured up from the bottom, as pixel y grows downward. The upright axis is always read as a
// time span; its categories are not looked at.
double ChartFrame::yOf(double value) const
{
    return m_plot.bottom()
        - (value - m_upright.span.low) / (m_upright.span.high - m_upright.span.low) * m_plot.height();
}

// Relies on m_plot being set, both for the pixels and for the space that decides how many labels
// fit.
std::vector<AxisTick> ChartFrame::ticks(const ChartAxis &axis, bool across, const ChartTexts &texts) const
{
    std::vector<AxisTick> ticks;
    const double line = texts.lineHeight;
    // Across, a label is centred under its tick; upright, it ends just left of its tick and is
    // centred on its height.
    const auto placeLabel = [&](AxisTick &tick) {
        const double width = texts.widthOf(tick.label);
        tick.labelRect = across
            ? QRectF(tick.pixel - width / 2, m_plot.bottom() + TickLength + LabelGap, width, line)
            : QRectF(m_plot.left() - TickLength - LabelGap - width, tick.pixel - line / 2, width, line);
    };
    if (!axis.categories.isEmpty()) {
        for (int k = 0; k < int(axis.categories.size()); ++k) {
            AxisTick tick{double(k), xOf(k), false, axis.categories[k], {}};
            placeLabel(tick);
            ticks.push_back(tick);
        }
        return ticks;
    }
    // Every step has its grid line; the labels are spaced so that each
    // stands whole beside the next.
    const double interval = across
        ? LabelInterval(axis.span, WidestLabel(axis.span, texts) + line, m_plot.width())
        : LabelInterval(axis.span, 1.2 * line, m_plot.height());
    // How many steps lie between labels: an interval of 100 with steps of 50 gives 2, so every
    // second step is labelled, starting with the first. Rounding absorbs inexact division, and the
    // minimum of 1 keeps the remainder below from dividing by zero.
    const int every = std::max(1, int(std::lround(interval / axis.span.step)));
    const std::vector<double> steps = StepsOf(axis.span);
    for (int k = 0; k < int(steps.size()); ++k) {
        AxisTick tick{steps[size_t(k)], across ? xOf(steps[size_t(k)]) : yOf(steps[size_t(k)]), true, {}, {}};
        if (k % every == 0) {
            tick.label = QString::number(tick.value);
            placeLabel(tick);
        }
        // Steps between labels are kept too, with an empty label and an empty rectangle.
        ticks.push_back(tick);
    }
    return ticks;
}
