/*
 * Puts the common body of a reaction-time trial window on screen and connects it to the run
 * protocol. The Start button, the end of the wait, presses on the background and the closing of
 * the window are passed to the protocol, which acts on the window through the TrialView overrides.
 * Timing values are also appended to a trace file when an environment variable names one. The
 * window is deleted after it closes, so its users must drop their pointers when closed() arrives.
 */
#include "TrialWindow.h"

#include "common/Fonts.h"
#include "rules/Session.h"
#include "rules/SoundCues.h"
#include "rules/TrialLayout.h"
#include "trials/FalseStartDialog.h"
#include "trials/StretchedPicture.h"
#include "trials/TrialResultDialog.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>

// The display and sound objects are kept as references and must outlive the window. The protocol
// receives waitTimer and this window during construction: waitTimer is declared before m_protocol
// and is already built, but the child widgets exist only once the body has run.
TrialWindow::TrialWindow(const TrialDesign &design, Session &session, RunTable &table, SoundCues &sound,
                         DisplayTiming &display, RunRecorder &recorder)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , m_display(display)
    , m_sound(sound)
    , m_protocol(design.kind, session.clock, waitTimer, *this, table, session.run, recorder,
                 QGuiApplication::styleHints()->mouseDoubleClickInterval())
    , m_buttonBottomGap(design.buttonBottomGap)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // For the timing bench and the end-to-end tests: each wait, its stimulus
    // and its press.
    m_tracePath = qEnvironmentVariable("MILTOA_TIMING_TRACE");
    setWindowTitle(StimulusName(design.kind));
    setFont(UiFont(FontGothicP, 12));
    // A hidden widget gets its resize event only when shown, so this does not reach
    // layoutControls() while the child pointers are still null.
    resize(design.clientSize);

    // Created first, so it lies beneath the sibling widgets that follow.
    background = new StretchedPicture(design.background, this);
    background->setObjectName(QStringLiteral("background"));
    background->setAccessibleName(tr("反応エリア"));
    connect(background, &PressArea::pressed, this, &TrialWindow::respondToPress);

    instructions = new QLabel(this);
    instructions->setObjectName(QStringLiteral("instructions"));
    instructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    instructions->setFont(UiFont(FontGothicP, 27));
    QPalette pal = instructions->palette();
    pal.setColor(QPalette::WindowText, design.instructionColor);
    instructions->setPalette(pal);
    instructions->setText(
        design.firstLine
        + tr(
            "\nすばやく左クリックしてください。\n５回、反応速度を測定します。\n\nでは、[Start !]ボタンを押して、始めましょう。"));

    progress = new QLabel(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progress->setWordWrap(true);
    progress->setFont(instructions->font());
    progress->setPalette(pal);
    // A press on it is a press on the picture beneath.
    progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress->hide();

    startButton = new QPushButton(QStringLiteral("Start !"), this);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setFont(UiFont(FontGothicP, 35, true));
    startButton->resize(145, 65);
    startButton->setFocus();
    connect(startButton, &QPushButton::clicked, this, [this] { m_protocol.start(); });
    connect(&waitTimer.timer, &QTimer::timeout, this, &TrialWindow::waitElapsed);

    // Comes last because view calls such as hideInstructions() dereference the widgets made above.
    m_protocol.create();
}

TrialWindow::~TrialWindow() = default;

void TrialWindow::waitElapsed()
{
    // The lateness is taken before the protocol runs, so the work of showing the stimulus is not
    // counted in it.
    const std::int64_t latenessNs = waitTimer.finishWait();
    // The trace lines are written only after the stimulus is out.
    m_protocol.waitElapsed();
    trace("wait-ms", m_protocol.scheduledWaitMs());
    trace("wait-late-ns", latenessNs);
}

void TrialWindow::respondToPress(quint64 timestampMs, Qt::MouseButton button)
{
    const std::optional<std::int64_t> stampNs = m_display.pressStampNs(timestampMs, button);
    if (stampNs)
        trace("press-ns", *stampNs);
    // A press without a stamp is still passed on, as an empty optional; only its trace line is
    // left out.
    m_protocol.press(stampNs);
}

StimulusOnset TrialWindow::traced(const StimulusOnset &onset)
{
    if (onset.atNs)
        trace("onset-ns", *onset.atNs);
    // Handed back unchanged, so tracing has no effect on the measurement.
    return onset;
}

// Does nothing without a path. The file is opened and closed for each line, so earlier lines
// survive a later crash; if it cannot be opened, the line is dropped silently. A wait of 2500
// gives "wait-ms 2500".
void TrialWindow::trace(const QByteArray &key, std::int64_t value) const
{
    if (m_tracePath.isEmpty())
        return;
    QFile file(m_tracePath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(key + ' ' + QByteArray::number(qint64(value)) + '\n');
}

QSize TrialWindow::outerSize() const
{
    return frameGeometry().size();
}

void TrialWindow::showTrialWindow()
{
    // The geometry is set first so that the window fills the work area even if maximising has no
    // effect.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TrialWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show lays out here; later ones, such as from bringToFront(), rely on
    // resizeEvent().
    if (!m_shown) {
        m_shown = true;
        layoutControls();
    }
}

void TrialWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TrialWindow::layoutControls()
{
    background->setGeometry(rect());
    const int outerWidth = outerSize().width();
    // Horizontal centring uses the outer width, the vertical place the client height. With an
    // outer width of 1000 and the 145 px button, x is 855 / 2 = 427, rounded down.
    startButton->move((outerWidth - startButton->width()) / 2,
                      height() - m_buttonBottomGap - startButton->height());
    // Only x changes; the label keeps the y and width it already has.
    instructions->move((outerWidth - instructions->width()) / 2, instructions->y());
    progress->setGeometry(ProgressRect(outerSize(), size()));
}

void TrialWindow::hideInstructions()
{
    instructions->hide();
    startButton->hide();
}

void TrialWindow::playResponseSound()
{
    m_sound.playCue(QStringLiteral("kasya"));
}

void TrialWindow::showResult(const QString &trialLabel, const QString &timeLabel)
{
    TrialResultDialog dialog(this);
    dialog.setTexts(trialLabel, timeLabel);
    // Blocks in a nested event loop until the dialog is closed, so the caller continues only after
    // that.
    dialog.exec();
}

void TrialWindow::showFalseStart()
{
    FalseStartDialog dialog(m_sound, FalseStartSound(m_protocol.kind()), this);
    dialog.exec();
}

void TrialWindow::showProgress(const QString &text)
{
    progress->setText(text);
    progress->show();
}

void TrialWindow::bringToFront()
{
    show();
    raise();
    activateWindow();
}

void TrialWindow::closeWindow()
{
    close();
}

void TrialWindow::closeEvent(QCloseEvent *event)
{
    // The protocol hears of the closing before the listeners of closed() do, and the window still
    // exists for both.
    m_protocol.closeQuery();
    emit closed();
    QWidget::closeEvent(event);
}
