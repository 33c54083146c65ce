/*
 * Shows one trial's label and time in a small framed dialog centred over the open trial window.
 * Placement needs the dialog's outer size before it has a frame of its own, so TrialFrameMargins()
 * borrows the trial window's margins and outerSize() adds them to the client size. setTexts() uses
 * the same size to position the time.
 */
#include "second.h"

#include "common/fonts.h"
#include "trials/TrialForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

QPointer<TfSecond> fSecond;

QMargins TrialFrameMargins()
{
    const QWidget *trial = OpenTrialWindow();
    if (!trial)
        return {};
    const QRect outer = trial->frameGeometry();
    const QRect inner = trial->geometry();
    // If the outer rectangle starts at (100, 100) and the inner at (104, 130), the left margin is
    // 4 and the top 30. QRect's right() and bottom() are one less than the true edge, but that
    // cancels in the subtraction.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

TfSecond::TfSecond(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fSecond"));
    setWindowTitle(QStringLiteral("反応した秒数"));
    setFixedSize(194, 116);
    setFont(UiFont(FontGothicP, 12));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 193, 81);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);

    Label1 = new QLabel(QStringLiteral("第１回目"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(UiFont(FontMinchoP, 21, true));
    Label1->move(16, 8);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("m秒"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(UiFont(FontMinchoP, 27, true));
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label2->setPalette(pal);
    Label2->move(128, 40);
    Label2->adjustSize();

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(56, 88, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    if (const QWidget *trial = OpenTrialWindow())
        move(CenteredOver(trial->frameGeometry(), outerSize()));
}

QSize TfSecond::outerSize() const
{
    const QMargins frame = TrialFrameMargins();
    // Margins of 4, 30, 4 and 4 turn 194 by 116 into 202 by 150; without a trial window the client
    // size is returned unchanged.
    return size().grownBy(frame);
}

void TfSecond::setTexts(const QString &trialLabel, const QString &timeLabel)
{
    Label1->setText(trialLabel);
    Label1->adjustSize();
    Label2->setText(timeLabel);
    // The label must take its new width before the move, which computes the left edge from it.
    Label2->adjustSize();
    Label2->move(ResultLabelLeft(outerSize().width(), Label2->width()), Label2->y());
    setAccessibleDescription(trialLabel + u' ' + timeLabel);
}
