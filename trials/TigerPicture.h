#pragma once
// The light stimulus: the tiger, drawn with its proportions kept, never
// enlarged, from the top-left corner of its area. Presses on it are
// responses.

#include "trials/PressArea.h"

#include <QPixmap>
#include <QSvgRenderer>

class TigerPicture : public PressArea
{
    Q_OBJECT
public:
    explicit TigerPicture(QWidget *parent);
    // The drawing's own size: 8.736 x 9.067 inch at 96 dots per inch.
    static QSize naturalSize() { return {839, 870}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSvgRenderer m_renderer;
    // The drawing rendered once for the current size, so that showing the
    // stimulus costs a copy, not a vector rendering, after the onset reading.
    QPixmap m_rendered;
};
