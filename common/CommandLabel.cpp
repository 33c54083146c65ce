/*
 * Turns a left press followed by a left release inside the label into one clicked signal;
 * releasing outside cancels it.
 */
#include "CommandLabel.h"

#include <QMouseEvent>

void CommandLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void CommandLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
