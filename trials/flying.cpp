/*
 * Shows a black frameless warning over the open trial window, plays one cue and dismisses itself.
 * The constructor builds the panel, places the window and starts the timer; the first show event
 * then paints the warning and picks the cue from whether fPicture is set. The timeout ends the
 * dialog through reject().
 */
#include "flying.h"

#include "common/fonts.h"
#include "common/sound.h"
#include "trials/TrialForm.h"
#include "trials/picture.h"

#include <QFrame>
#include <QLabel>

QPointer<TfFlying> fFlying;

QString FalseStartSound(bool lightRunOpen)
{
    return lightRunOpen ? QStringLiteral("tiger") : QStringLiteral("karasu");
}

TfFlying::TfFlying(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fFlying"));
    setWindowTitle(QStringLiteral("fFlying"));
    setFixedSize(308, 64);
    setFont(UiFont(FontGothicP, 12));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(pal);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(5);

    Label1 = new QLabel(QStringLiteral("フライング!!"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(UiFont(FontMinchoP, 48, true));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, (height() - Label1->height()) / 2);

    // With no frame, size() is already the full outer size; without a trial window the default
    // position stays.
    if (const QWidget *trial = OpenTrialWindow())
        move(CenteredOver(trial->frameGeometry(), size()));

    // Counting starts at creation, not at showing.
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TfFlying::Timer1Timer);
    Timer1.start();
}

void TfFlying::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event, which must not replay the cue.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TfFlying::FormActivate()
{
    // The warning is on screen before its sound starts.
    repaint();
    // A null fPicture picks karasu, even when no trial window is open.
    PlayResSound(FalseStartSound(fPicture != nullptr));
}

void TfFlying::Timer1Timer()
{
    reject();
}
