#include "OverviewReport.h"

#include "common/Fonts.h"
#include "results/OverviewChart.h"
#include "results/PainterCanvas.h"
#include "results/PairChart.h"

#include <QPainter>
#include <QPrinter>

namespace {
// A chart is laid out at the screen's resolution, so its texts and marks
// keep their sizes relative to it, and drawn scaled up to the page's.
constexpr double ChartDpi = 96;
// The charts' texts at that resolution: about 10 points on paper.
constexpr int ChartTextPixels = 13;
} // namespace

OverviewReport::OverviewReport(ClassReport contents)
    : m_contents(std::move(contents))
    , m_spread(std::make_unique<OverviewChart>(UiFont(FontGothicP, ChartTextPixels)))
    , m_pairs(std::make_unique<PairChart>(UiFont(FontGothicP, ChartTextPixels)))
{
    m_spread->showFigures(m_contents.pupils, m_contents.figures);
    m_pairs->showPairs(m_contents.pupils);
}

OverviewReport::~OverviewReport() = default;

bool OverviewReport::print(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PainterCanvas canvas(painter, printer);
    draw(canvas, painter);
    return painter.end();
}

void OverviewReport::draw(PrintCanvas &canvas, QPainter &painter)
{
    OverviewReportLayout layout(m_contents, canvas);
    const int dpiX = canvas.dpiX(), dpiY = canvas.dpiY();
    layout.draw([&](ReportChart which, const QRect &area) { drawChart(painter, dpiX, dpiY, which, area); });
}

void OverviewReport::drawChart(QPainter &painter, int dpiX, int dpiY, ReportChart which, const QRect &area)
{
    ClassChart &chart = which == ReportChart::Spread ? static_cast<ClassChart &>(*m_spread) : *m_pairs;
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(double(dpiX) / ChartDpi, double(dpiY) / ChartDpi);
    chart.paint(painter, QRectF(0, 0, area.width() * ChartDpi / dpiX, area.height() * ChartDpi / dpiY));
    painter.restore();
}
