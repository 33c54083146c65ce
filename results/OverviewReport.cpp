#include "OverviewReport.h"

#include "common/Fonts.h"
#include "results/OverviewChart.h"
#include "results/PainterCanvas.h"
#include "results/PairChart.h"

#include <QCoreApplication>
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
    , m_spread(new OverviewChart(UiFont(FontGothicP, ChartTextPixels)))
    , m_pairs(new PairChart(UiFont(FontGothicP, ChartTextPixels)))
{
    m_spreadScene.addItem(m_spread);
    m_pairsScene.addItem(m_pairs);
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
    QChart *chart = which == ReportChart::Spread ? static_cast<QChart *>(m_spread) : m_pairs;
    QGraphicsScene &scene = which == ReportChart::Spread ? m_spreadScene : m_pairsScene;
    const QSizeF size(area.width() * ChartDpi / dpiX, area.height() * ChartDpi / dpiY);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The title and legend fitted to this size are laid out before drawing;
    // then the time axis's labels, spaced for the plot that layout made, are
    // laid out again.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    scene.setSceneRect(chart->geometry());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(area), scene.sceneRect(), Qt::IgnoreAspectRatio);
    painter.restore();
}
