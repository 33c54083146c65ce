#pragma once
// The light-stimulus trial window: a tiger appears in the middle of a meadow.

#include "trials/TrialForm.h"

#include <QPixmap>
#include <QSvgRenderer>

// Image2: the tiger, drawn with its proportions kept, never enlarged, from
// the top-left corner of its area.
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

class TfPicture : public TrialForm
{
    Q_OBJECT
public:
    TfPicture();
    TigerPicture *Image2 = nullptr;

    void prepareStimulus() override;
    void presentStimulus() override;
    void afterOnsetReading() override;
    void withdrawStimulus() override;

protected:
    void releaseGlobal() override;
};

extern QPointer<TfPicture> fPicture;
