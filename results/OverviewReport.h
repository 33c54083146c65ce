#pragma once
// The class overview printed: the report's layout (rules/OverviewReportLayout)
// painted on a printer, with the spread and the pairs charts drawn for the
// page. The charts are laid out for their place on paper and painted at the
// printer's resolution by the same code the window paints them with.

#include "rules/OverviewReportLayout.h"

#include <memory>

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
    std::unique_ptr<OverviewChart> m_spread;
    std::unique_ptr<PairChart> m_pairs;
};
