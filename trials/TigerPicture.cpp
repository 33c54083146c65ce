/*
 * Renders the tiger drawing into a pixmap on each resize, so that painting only copies it.
 */
#include "TigerPicture.h"

#include "rules/TrialLayout.h"

#include <QPainter>

TigerPicture::TigerPicture(QWidget *parent)
    : PressArea(parent)
    , m_renderer(QStringLiteral(":/pictures/tiger.svg"))
{
}

void TigerPicture::resizeEvent(QResizeEvent *event)
{
    PressArea::resizeEvent(event);
    const QSize drawn = FitPicture(naturalSize(), size());
    if (drawn.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn in logical ones: 400 x 400 at ratio 2 holds
    // 800 x 800 pixels and stays sharp.
    m_rendered = QPixmap(drawn * ratio);
    m_rendered.setDevicePixelRatio(ratio);
    m_rendered.fill(Qt::transparent);
    QPainter painter(&m_rendered);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
}

void TigerPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_rendered);
}
