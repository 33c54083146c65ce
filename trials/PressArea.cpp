#include "PressArea.h"

#include <QMouseEvent>

void PressArea::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->timestamp(), event->button());
    event->accept();
}

void PressArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second press is a press like any other.
    emit pressed(event->timestamp(), event->button());
    event->accept();
}
