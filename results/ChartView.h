#pragma once
// A class overview chart in a window: the widget paints the chart it owns
// over its whole rect, laid out afresh when its size changes.

#include <QWidget>

#include <memory>

class ClassChart;

class ChartView : public QWidget
{
    Q_OBJECT
public:
    ChartView(std::unique_ptr<ClassChart> chart, QWidget *parent = nullptr);
    ~ChartView() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<ClassChart> m_chart;
};
