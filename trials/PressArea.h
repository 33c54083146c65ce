#pragma once
// A picture area whose presses are responses.

#include <QWidget>

class PressArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    // timestampMs: the event's time as the platform stamped it.
    void pressed(quint64 timestampMs, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
