/*
 * Shows a large red warning on a black panel and plays its cue. The constructor does the whole
 * layout and starts the timer that rejects the dialog; showEvent adds the sound. The SoundCues
 * object is held by reference, so it must outlive the dialog.
 */
#include "FalseStartDialog.h"

#include "common/Fonts.h"
#include "rules/SoundCues.h"
#include "rules/WindowPlacement.h"

#include <QFrame>
#include <QLabel>

FalseStartDialog::FalseStartDialog(SoundCues &sound, const QString &warningCue, const QWidget *over)
    : NoEscapeDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_sound(sound)
    , m_warningCue(warningCue)
{
    setObjectName(QStringLiteral("falseStart"));
    setWindowTitle(QStringLiteral("fFlying"));
    setFixedSize(308, 64);
    setFont(UiFont(FontGothicP, 12));

    panel = new QFrame(this);
    // rect() is already 308 by 64 here because setFixedSize ran first.
    panel->setGeometry(rect());
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::black);
    panel->setPalette(pal);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(5);

    warning = new QLabel(tr("フライング!!"), panel);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setFont(UiFont(FontMinchoP, 48, true));
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    warning->setPalette(red);
    warning->setAlignment(Qt::AlignCenter);
    warning->adjustSize();
    // Needs the size set by adjustSize: a label 280 wide would land at x = (308 - 280) / 2 = 14.
    warning->move((width() - warning->width()) / 2, (height() - warning->height()) / 2);

    if (over)
        move(CenteredOver(over->frameGeometry(), size()));

    // Counting starts at creation, not at showing.
    // Precise: a coarse timer may close the window up to 5 % early.
    closeTimer.setTimerType(Qt::PreciseTimer);
    closeTimer.setSingleShot(true);
    closeTimer.setInterval(1000);
    connect(&closeTimer, &QTimer::timeout, this, &QDialog::reject);
    // Shown 300 ms after creation, the window stays up for about 700 ms.
    closeTimer.start();
}

void FalseStartDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can recur, so the flag limits the cue to the first.
    if (!m_activated) {
        m_activated = true;
        // The warning is on screen before its sound starts.
        repaint();
        m_sound.playCue(m_warningCue);
    }
}
