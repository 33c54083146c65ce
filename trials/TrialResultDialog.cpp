/*
 * Builds a small fixed-size result window over the trial window and fits the time into it. Before
 * the dialog is shown it has no frame of its own to measure, so the margins are taken from the
 * trial window and added to the client size. That outer size drives both the centring and the
 * right-hand limit of the time label.
 */
#include "TrialResultDialog.h"

#include "common/Fonts.h"
#include "rules/FontFitting.h"
#include "rules/TrialLayout.h"
#include "rules/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int TimeFontPixels = 27;
} // namespace

QMargins FrameMargins(const QWidget *window)
{
    // Without a window the margins are zero and the outer size equals the client size.
    if (!window)
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // An outer left edge of 100 and an inner one of 104 give a left margin of 4.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

TrialResultDialog::TrialResultDialog(const QWidget *over)
    : NoEscapeDialog(nullptr,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_over(over)
{
    setObjectName(QStringLiteral("trialResult"));
    setWindowTitle(tr("反応した秒数"));
    setFixedSize(194, 116);
    setFont(UiFont(FontGothicP, 12));

    panel = new QFrame(this);
    panel->setGeometry(0, 0, 193, 81);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    trialLabel = new QLabel(tr("第１回目"), panel);
    trialLabel->setObjectName(QStringLiteral("trialLabel"));
    trialLabel->setFont(UiFont(FontMinchoP, 21, true));
    trialLabel->move(16, 8);
    trialLabel->adjustSize();

    timeLabel = new QLabel(tr("m秒"), panel);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setFont(UiFont(FontMinchoP, TimeFontPixels, true));
    QPalette pal = timeLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    timeLabel->setPalette(pal);
    timeLabel->move(128, 40);
    timeLabel->adjustSize();
    // Remembered at the full font size, so that a smaller font can later be centred on the same
    // line.
    m_timeMiddle = timeLabel->y() + timeLabel->height() / 2;

    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(56, 88, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    if (m_over)
        move(CenteredOver(m_over->frameGeometry(), outerSize()));
}

QSize TrialResultDialog::outerSize() const
{
    // With side margins of 4 the width is 194 + 4 + 4 = 202.
    return size().grownBy(FrameMargins(m_over));
}

void TrialResultDialog::setTexts(const QString &trial, const QString &time)
{
    trialLabel->setText(trial);
    trialLabel->adjustSize();
    timeLabel->setText(time);
    // Measuring a candidate size sets it on the label, so the label may be left with a size other
    // than the chosen one; that is why the font is set once more below.
    const int pixels
        = FittingFontSize(TimeFontPixels, 1, ResultLabelRoom(outerSize().width()), [this](int px) {
              timeLabel->setFont(UiFont(FontMinchoP, px, true));
              return timeLabel->sizeHint().width();
          });
    timeLabel->setFont(UiFont(FontMinchoP, pixels, true));
    timeLabel->adjustSize();
    // The label's width must be final here, since its left edge is worked out from it.
    timeLabel->move(ResultLabelLeft(outerSize().width(), timeLabel->width()),
                    m_timeMiddle - timeLabel->height() / 2);
    setAccessibleDescription(trial + u' ' + time);
}
