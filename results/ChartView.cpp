/*
 * Lays the owned chart out at each new widget size and paints it over the widget's rect; a repaint
 * at an unchanged size reuses the layout already stored.
 */
#include "ChartView.h"

#include "results/ClassChart.h"

#include <QPainter>
#include <QResizeEvent>

ChartView::ChartView(std::unique_ptr<ClassChart> chart, QWidget *parent)
    : QWidget(parent)
    , m_chart(std::move(chart))
{
    // Painted whole each time: nothing of the window shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ChartView::~ChartView() = default;

void ChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_chart->layOut(event->size());
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_chart->paint(painter, rect());
}
