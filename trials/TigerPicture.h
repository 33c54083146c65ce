#pragma once
// The light stimulus: the tiger, drawn with its proportions kept, never
// enlarged, from the top-left corner of its area. Presses on it are
// responses.

#include "trials/PressArea.h"

#include <QImage>
#include <QPixmap>

class TigerPicture : public PressArea
{
    Q_OBJECT
public:
    explicit TigerPicture(QWidget *parent);
    // The drawing's own size: 8.736 x 9.067 inch at 96 dots per inch.
    static QSize naturalSize() { return {839, 870}; }

    // Scales the picture for the area's size now, before the stimulus is
    // shown: a hidden widget gets its resize event only when it is shown.
    void prepare();
    // The picture as it is painted, for the area's current size.
    const QPixmap &picture() const { return m_scaled; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The build's rendering (1x or 2x), read once it is needed.
    QImage m_rendering;
    int m_renderingScale = 0;
    // Scaled down once per size, so that showing the stimulus costs a copy,
    // not a scaling, after the onset reading.
    QPixmap m_scaled;
};
