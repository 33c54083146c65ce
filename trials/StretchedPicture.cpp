/*
 * Paints an image loaded once at construction across the whole widget, or the window colour if it
 * is null.
 */
#include "StretchedPicture.h"

#include "common/RenderedPicture.h"

#include <QPainter>

StretchedPicture::StretchedPicture(const QString &resource, QWidget *parent)
    : PressArea(parent)
    , m_image(RenderedPicture(resource))
{
    // Requires paintEvent to cover the whole widget, as both branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StretchedPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), m_image);
}
