#pragma once
// A picture area whose presses are responses.

#include <QWidget>

class PressArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
