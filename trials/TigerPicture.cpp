/*
 * Keeps the tiger already scaled to device pixels, so that painting only draws a finished pixmap.
 * prepare does the scaling, on a resize or when called directly before the picture is shown, and
 * returns early if neither size nor pixel ratio has changed.
 */
#include "TigerPicture.h"

#include "common/RenderedPicture.h"
#include "rules/TrialLayout.h"

#include <QPainter>

TigerPicture::TigerPicture(QWidget *parent)
    : PressArea(parent)
{
}

void TigerPicture::prepare()
{
    const QSize drawn = FitPicture(naturalSize(), size());
    const qreal ratio = devicePixelRatioF();
    if (drawn.isEmpty()
        || (m_scaled.deviceIndependentSize() == QSizeF(drawn) && m_scaled.devicePixelRatio() == ratio))
        return;
    // For example, 200x200 drawn at a ratio of 1.5 gives 300x300 pixels; setting that ratio on the
    // pixmap makes it paint at 200x200 again.
    const QSize pixels = (QSizeF(drawn) * ratio).toSize();
    const int scale = RenderingScale(naturalSize(), pixels);
    // The loaded rendering is kept, so a resize at the same scale only rescales it.
    if (scale != m_renderingScale) {
        m_rendering = RenderedPicture(scale == 1 ? QStringLiteral(":/pictures/tiger.argb")
                                                 : QStringLiteral(":/pictures/tiger@2x.argb"));
        m_renderingScale = scale;
    }
    m_scaled
        = QPixmap::fromImage(m_rendering.size() == pixels ? m_rendering
                                                          : m_rendering.scaled(pixels, Qt::IgnoreAspectRatio,
                                                                               Qt::SmoothTransformation));
    m_scaled.setDevicePixelRatio(ratio);
}

void TigerPicture::resizeEvent(QResizeEvent *event)
{
    PressArea::resizeEvent(event);
    prepare();
}

void TigerPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
}
