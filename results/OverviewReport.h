#pragma once
// The class overview printed: the report's layout (rules/OverviewReportLayout)
// painted on a printer, with the spread and the pairs charts drawn for the
// page. The charts live in scenes of their own, not in a view, so they are
// laid out for their place on paper and drawn at the printer's resolution.

#include "rules/OverviewReportLayout.h"

#include <QGraphicsScene>

class OverviewChart;
class PairChart;
class QPainter;
class QPrinter;

class OverviewReport
{
public:
    explicit OverviewReport(ClassReport contents);
    ~OverviewReport();
    OverviewReport(const OverviewReport &) = delete;
    OverviewReport &operator=(const OverviewReport &) = delete;

    const ClassReport &contents() const { return m_contents; }
    // The charts as last drawn, at their size on the page.
    const OverviewChart &spreadChart() const { return *m_spread; }
    const PairChart &pairsChart() const { return *m_pairs; }
    // Paints every page on the printer; false when it cannot be painted on.
    bool print(QPrinter &printer);
    // Draws the layout on a canvas that paints through the painter (whose
    // device has the canvas's resolution).
    void draw(PrintCanvas &canvas, QPainter &painter);

private:
    void drawChart(QPainter &painter, int dpiX, int dpiY, ReportChart which, const QRect &area);

    ClassReport m_contents;
    QGraphicsScene m_spreadScene;
    QGraphicsScene m_pairsScene;
    OverviewChart *m_spread = nullptr; // owned by its scene
    PairChart *m_pairs = nullptr;
};
