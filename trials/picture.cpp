/*
 * Puts a tiger, hidden until the stimulus is due, into a trial window and takes presses on it as
 * well. TigerPicture renders its drawing to a pixmap when resized, and painting only copies that
 * pixmap. TfPicture sizes the tiger in prepareStimulus(), shows it, forces a repaint after the
 * onset reading and hides it on withdrawal.
 */
#include "picture.h"

#include <QPainter>
#include <QPushButton>

QPointer<TfPicture> fPicture;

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
    // The pixmap is allocated in device pixels but painted in logical ones: at ratio 2, a 250 by
    // 259 drawing gets 500 by 518 pixels and stays sharp.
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

TfPicture::TfPicture()
    : TrialForm({StimulusKind::Light, {640, 480}, QStringLiteral(":/pictures/meadow.bmp"),
                 QStringLiteral("トラが出現したときに、ウィンドウの中で"), QColor(0, 255, 255), 63})
{
    setObjectName(QStringLiteral("fPicture"));
    Label1->setGeometry(56, 15, 553, 161);
    Image2 = new TigerPicture(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAccessibleName(QStringLiteral("トラ"));
    Image2->setGeometry(152, 48, 257, 265);
    Image2->hide();
    connect(Image2, &PressArea::pressed, this, [this] { Image1MouseDown(); });
    // Image2 was created last and would otherwise cover the overlapping instruction and button.
    Label1->raise();
    BitBtn1->raise();
}

void TfPicture::prepareStimulus()
{
    Image2->setGeometry(StimulusRect(outerSize()));
}

void TfPicture::presentStimulus()
{
    Image2->setVisible(true);
}

void TfPicture::afterOnsetReading()
{
    // Paint now rather than at the next paint cycle.
    Image2->repaint();
}

void TfPicture::withdrawStimulus()
{
    Image2->hide();
}

void TfPicture::releaseGlobal()
{
    fPicture = nullptr;
}
