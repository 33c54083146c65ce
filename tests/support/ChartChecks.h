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

#include <gtest/gtest.h>

// The texts Qt draws for the chart (titles, axis labels), as shown.
inline QStringList ShownChartTexts(const QChart &chart)
{
    QStringList texts;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && chart.isAncestorOf(text) && !text->toPlainText().isEmpty())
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
