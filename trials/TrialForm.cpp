/*
 * Holds the window side of a trial run: it builds the background, instruction, Start button and
 * timer, and forwards their signals to the protocol. The protocol calls back through the TrialView
 * methods to hide controls, show the modal feedback windows and close the form. Closing by any
 * route passes through closeEvent, which lets the protocol finish its row before the global
 * reference is emptied and the title window returns.
 */
#include "TrialForm.h"

#include "app/title.h"
#include "common/fonts.h"
#include "common/sound.h"
#include "results/table.h"
#include "trials/flying.h"
#include "trials/picture.h"
#include "trials/second.h"
#include "trials/wave.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

void PressArea::mousePressEvent(QMouseEvent *event)
{
    emit pressed();
    event->accept();
}

void PressArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second press is a press like any other.
    emit pressed();
    event->accept();
}

StretchedPicture::StretchedPicture(const QString &resource, QWidget *parent)
    : PressArea(parent)
    , m_image(resource)
{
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

QtWaitTimer::QtWaitTimer()
{
    // Each start gives one timeout, matching the single wait before a stimulus.
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
}

void QtWaitTimer::start(int ms)
{
    Timer.start(ms);
}

void QtWaitTimer::stop()
{
    Timer.stop();
}

// The protocol keeps references to the clock, timer and form, and fTable is dereferenced here, so
// the table must exist before a trial form is built.
TrialForm::TrialForm(const TrialDesign &design)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
    , m_protocol(design.kind, m_clock, Timer1, *this, *fTable)
    , m_buttonBottomGap(design.buttonBottomGap)
{
    // The form frees itself after closing, so it must be created with new and not deleted by its
    // opener as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StimulusName(design.kind));
    setFont(UiFont(FontGothicP, 12));
    resize(design.clientSize);

    Image1 = new StretchedPicture(design.background, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("反応エリア"));
    connect(Image1, &PressArea::pressed, this, &TrialForm::Image1MouseDown);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(UiFont(FontGothicP, 27));
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, design.labelColor);
    Label1->setPalette(pal);
    Label1->setText(design.firstLine + QStringLiteral("\nすばやく左クリックしてください。\n５回、反応速度を測定します。\n\nでは、[Start !]ボタンを押して、始めましょう。"));

    BitBtn1 = new QPushButton(QStringLiteral("Start !"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(UiFont(FontGothicP, 35, true));
    BitBtn1->resize(145, 65);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { m_protocol.start(); });
    connect(&Timer1.Timer, &QTimer::timeout, this, [this] { m_protocol.waitElapsed(); });

    // This opens a table row, so merely constructing a form already changes the table.
    m_protocol.create();
}

TrialForm::~TrialForm() = default;

QWidget *OpenTrialWindow()
{
    // The result is null when neither window is open.
    if (fPicture)
        return fPicture;
    return fWave;
}

QSize TrialForm::outerSize() const
{
    return frameGeometry().size();
}

void TrialForm::showTrialWindow()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TrialForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as those from bringToFront, skip this first-time step.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TrialForm::FormShow()
{
    layoutControls();
}

void TrialForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TrialForm::layoutControls()
{
    Image1->setGeometry(rect());
    const int outerWidth = outerSize().width();
    // Centring uses the outer width but the height is the client's: with 1000 outer, 700 high and
    // a gap of 60, the 145 x 65 button lands at 427, 575.
    BitBtn1->move((outerWidth - BitBtn1->width()) / 2, height() - m_buttonBottomGap - BitBtn1->height());
    Label1->move((outerWidth - Label1->width()) / 2, Label1->y());
}

void TrialForm::hideInstructions()
{
    Label1->hide();
    BitBtn1->hide();
}

void TrialForm::playResponseSound()
{
    PlayResSound(QStringLiteral("kasya"));
}

void TrialForm::showResult(const QString &trialLabel, const QString &timeLabel)
{
    TfSecond dialog;
    // The global points at a stack object, so it is cleared as soon as exec returns and before the
    // dialog goes out of scope.
    fSecond = &dialog;
    dialog.setTexts(trialLabel, timeLabel);
    dialog.exec();
    fSecond = nullptr;
}

void TrialForm::showFalseStart()
{
    TfFlying dialog;
    fFlying = &dialog;
    dialog.exec();
    fFlying = nullptr;
}

void TrialForm::bringToFront()
{
    show();
    raise();
    activateWindow();
}

void TrialForm::closeWindow()
{
    // closeEvent runs inside this call, while the deletion is deferred to the event loop; the
    // protocol can therefore still read its state on return.
    close();
}

void TrialForm::closeEvent(QCloseEvent *event)
{
    m_protocol.closeQuery();
    releaseGlobal();
    if (fTitle)
        fTitle->show();
    QWidget::closeEvent(event);
}
