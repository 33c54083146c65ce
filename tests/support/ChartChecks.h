#pragma once
// What a class overview chart shows, checked as it was laid out for its
// last size: the title in lines of the chart's width that give the title as
// written, every label and axis title whole inside the chart and no two
// labels of an axis overlapping, every label of the time axis under the
// plot there, the legend's entries inside its width and under the plot, and
// a plot of a sensible size.

#include "results/ClassChart.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

inline void ExpectNothingCut(const ClassChart &chart)
{
    const ChartFrame &frame = chart.frame();
    const QRectF area = frame.area(), plot = frame.plot();
    SCOPED_TRACE(QStringLiteral("chart %1×%2, plot %3×%4")
                     .arg(area.width())
                     .arg(area.height())
                     .arg(plot.width())
                     .arg(plot.height())
                     .toStdString());
    ASSERT_GT(area.width(), 0);
    const QFontMetricsF title(chart.titleFont()), text(chart.textFont());
    ASSERT_FALSE(frame.titleLines().isEmpty());
    for (const QString &line : frame.titleLines())
        EXPECT_LE(title.horizontalAdvance(line), frame.content().width()) << line.toStdString();
    QString joined = frame.titleLines().join(QString());
    EXPECT_EQ(joined.remove(u' '), QString(chart.fullTitle()).remove(u' '));

    const QRectF inside = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const std::vector<AxisTick> *ticks : {&frame.acrossTicks(), &frame.uprightTicks()}) {
        QRectF before;
        for (const AxisTick &tick : *ticks) {
            if (tick.label.isEmpty())
                continue;
            EXPECT_TRUE(inside.contains(tick.labelRect)) << tick.label.toStdString();
            EXPECT_GE(tick.labelRect.width(), text.horizontalAdvance(tick.label) - 0.01);
            EXPECT_FALSE(before.intersects(tick.labelRect)) << tick.label.toStdString();
            before = tick.labelRect;
        }
    }
    for (const auto &[rect, written] : {std::pair{frame.acrossTitleRect(), frame.acrossTitle()},
                                        std::pair{frame.uprightTitleRect(), frame.uprightTitle()}}) {
        if (written.isEmpty())
            continue;
        EXPECT_TRUE(inside.contains(rect)) << written.toStdString();
        EXPECT_GE(std::max(rect.width(), rect.height()), text.horizontalAdvance(written) - 0.01);
    }
    // Every label of a time axis under the plot, none left out for want of
    // room: from its start, a label at each interval.
    const std::vector<AxisTick> &across = frame.acrossTicks();
    std::vector<double> labelled;
    for (const AxisTick &tick : across) {
        if (!tick.label.isEmpty()) {
            labelled.push_back(tick.value);
            EXPECT_GT(tick.labelRect.top(), plot.bottom());
        }
    }
    ASSERT_FALSE(labelled.empty());
    if (across.front().grid) {
        EXPECT_EQ(labelled.front(), across.front().value);
        const double interval = labelled.size() > 1 ? labelled[1] - labelled[0] : 0;
        for (size_t i = 1; i < labelled.size(); ++i)
            EXPECT_DOUBLE_EQ(labelled[i] - labelled[i - 1], interval);
        EXPECT_GT(labelled.back() + interval, across.back().value);
    }
    // The plot keeps most of the chart's height.
    EXPECT_GE(plot.height(), area.height() * 0.4);

    const LegendPlaces &legend = frame.legend();
    const LegendMetrics &metrics = frame.legendMetrics();
    ASSERT_EQ(legend.entries.size(), size_t(chart.legendTexts().size()));
    for (size_t i = 0; i < legend.entries.size(); ++i) {
        const LegendEntryPlace &entry = legend.entries[i];
        EXPECT_EQ(entry.lines.join(u' ').remove(u' '), chart.legendTexts()[int(i)].remove(u' '));
        EXPECT_GE(entry.x, frame.content().left() - 0.5);
        EXPECT_LE(entry.x + metrics.markWidth + entry.textWidth, frame.content().right() + 0.5);
        EXPECT_GT(entry.y, across.front().labelRect.bottom());
        EXPECT_LE(entry.y + entry.lines.size() * metrics.lineHeight, area.bottom() + 0.5);
        for (const QString &line : entry.lines)
            EXPECT_LE(text.horizontalAdvance(line), entry.textWidth + 0.01) << line.toStdString();
    }
}
