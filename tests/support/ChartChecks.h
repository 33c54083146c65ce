#pragma once
// What a class overview chart shows, checked as it is laid out: every text
// Qt draws whole (Qt cuts a text that does not fit with "..."), the time
// axis's title as written, the legend's entries inside its width and under
// the plot, and a plot of a sensible size.

#include "results/ChartLegend.h"
#include "results/ClassChart.h"

#include <QAbstractAxis>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QValueAxis>

#include <algorithm>

#include <gtest/gtest.h>

// The texts Qt draws for the chart (titles, axis labels), as shown; only
// those whose middle lies in the area, if one is given.
inline QStringList ShownChartTexts(const QChart &chart, const QRectF &area = {})
{
    QStringList texts;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || !chart.isAncestorOf(text) || text->toPlainText().isEmpty())
            continue;
        if (!area.isNull() && !area.contains(chart.mapFromScene(text->sceneBoundingRect().center())))
            continue;
        texts << text->toPlainText().replace(QChar::LineSeparator, u' ').replace(u'\n', u' ');
    }
    return texts;
}

inline void ExpectNothingCut(const ClassChart &chart)
{
    const QRectF plot = chart.plotArea();
    SCOPED_TRACE(QStringLiteral("chart %1×%2, plot %3×%4")
                     .arg(chart.size().width())
                     .arg(chart.size().height())
                     .arg(plot.width())
                     .arg(plot.height())
                     .toStdString());
    const QStringList shown = ShownChartTexts(chart);
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();
    for (const QAbstractAxis *axis : chart.axes()) {
        if (axis->isVisible() && !axis->titleText().isEmpty())
            EXPECT_TRUE(shown.contains(axis->titleText())) << axis->titleText().toStdString();
    }
    // Every label of a time axis under the plot, none left out for want of
    // room: from its start, a label at each interval.
    for (const QAbstractAxis *axis : chart.axes(Qt::Horizontal)) {
        const auto *times = qobject_cast<const QValueAxis *>(axis);
        if (!times || !times->isVisible() || times->tickType() != QValueAxis::TicksDynamic)
            continue;
        QStringList expected;
        for (double value = times->min(); value <= times->max() + 1e-9; value += times->tickInterval())
            expected << QString::number(value);
        // Under the plot and right of the upright axis's labels (whose
        // lowest stands on the plot's bottom corner).
        const QRectF under(plot.left() - 2, plot.bottom() + 2, chart.size().width() - plot.left() + 2,
                           2 * QFontMetricsF(times->labelsFont()).height());
        QStringList labels = ShownChartTexts(chart, under);
        labels.removeAll(times->titleText());
        std::sort(labels.begin(), labels.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(labels, expected);
    }
    // The plot keeps most of the chart's height.
    EXPECT_GE(plot.height(), chart.size().height() * 0.4);

    const ChartLegend &legend = chart.chartLegend();
    const QFontMetricsF metrics(legend.font());
    const QRectF band = legend.mapRectToParent(legend.boundingRect());
    EXPECT_GE(band.left(), 0);
    EXPECT_LE(band.right(), chart.size().width() - chart.margins().right() + 0.5);
    EXPECT_LE(band.bottom(), chart.size().height());
    EXPECT_GT(band.top(), plot.bottom());
    ASSERT_EQ(legend.places().entries.size(), size_t(legend.texts().size()));
    for (size_t i = 0; i < legend.places().entries.size(); ++i) {
        const LegendEntryPlace &entry = legend.places().entries[i];
        EXPECT_EQ(entry.lines.join(u' ').remove(u' '), legend.texts()[int(i)].remove(u' '));
        EXPECT_LE(entry.x + legend.metrics().markWidth + entry.textWidth, band.width() + 0.5);
        for (const QString &line : entry.lines)
            EXPECT_LE(metrics.horizontalAdvance(line), entry.textWidth + 0.01) << line.toStdString();
    }
}
