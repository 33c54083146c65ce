/*
 * Builds a dialog of fixed size from children placed at pixel coordinates, with no layout, and
 * runs it modally. The texts, links and copy buttons lie in a raised panel; the OK button and the
 * timing text belong to the dialog itself. Each link label holds its address as its text, and
 * opening, mailing and copying read that text at the moment of the click. The final height is set
 * last, when the timing text has been measured.
 */
#include "AboutDialog.h"

#include "app/PlatformBackends.h"
#include "common/CommandLabel.h"
#include "common/Desktop.h"
#include "common/DisplayTiming.h"
#include "common/DrawingIcon.h"
#include "common/Fonts.h"
#include "rules/AppInfo.h"
#include "rules/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel *MakeText(QWidget *parent, const QString &text, QPoint at, const QFont &font, QColor color)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->move(at);
    // The size follows the font, so it is taken only after the font is set; a later change of text
    // needs another adjustSize.
    label->adjustSize();
    return label;
}

CommandLabel *MakeLink(QWidget *parent, const QString &text, QPoint at)
{
    auto *link = new CommandLabel(text, parent);
    QFont font = UiFont(FontGothicP, 13);
    font.setUnderline(true);
    link->setFont(font);
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(pal);
    link->setCursor(Qt::PointingHandCursor);
    link->move(at);
    link->adjustSize();
    // The height is 15 whatever the font asks for, so the URL at y 78 ends at 93 and does not
    // reach the mail link at 94.
    link->setFixedHeight(13 + 2);
    return link;
}

QPushButton *MakeCopyButton(QWidget *parent, const QString &text, const QString &hint, QRect at)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(at);
    button->setToolTip(hint);
    return button;
}

} // namespace

AboutDialog::AboutDialog(const DisplayTiming &display, QWidget *parent)
    : NoEscapeDialog(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(tr("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(327, 182);
    setFont(UiFont(FontGothicP, 12));

    panel = new QFrame(this);
    panel->setGeometry(8, 8, 313, 169);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    programIcon = new QLabel(panel);
    programIcon->setGeometry(26, 8, 32, 32);
    programIcon->setPixmap(DrawingIcon(QStringLiteral("miltoa")).pixmap(32, 32));

    programName = MakeText(panel, tr("ミルトア"), {112, 12}, UiFont(FontGothicP, 27), QColor(0, 0, 128));
    // Made empty, so its size here means nothing; the text is set further down and the label sized
    // again there.
    version = MakeText(panel, QString(), {168, 48}, UiFont(FontGothicP, 21, true), QColor(128, 128, 0));
    version->setObjectName(QStringLiteral("version"));

    copyUrlButton = MakeCopyButton(panel, QStringLiteral("URL:"), tr("URLをクリップボードにコピーします。"),
                                   {72, 76, 41, 17});
    urlLink = MakeLink(panel, MakerUrl, {119, 78});
    urlLink->setObjectName(QStringLiteral("urlLink"));
    copyMailButton = MakeCopyButton(panel, QStringLiteral("Mail:"),
                                    tr("Mailアドレスをクリップボードにコピーします。"), {72, 94, 41, 17});
    mailLink = MakeLink(panel, MakerMail, {119, 94});
    mailLink->setObjectName(QStringLiteral("mailLink"));

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(111, 144, 105, 25);
    okButton->setDefault(true);
    // OK is the panel's sibling and lies inside its area (y 144 to 169, the panel's 8 to 177), so
    // it must be stacked above the panel to be seen and clicked.
    okButton->raise();
    // The two calls chain into one order: OK, the URL button, the Mail button.
    setTabOrder(okButton, copyUrlButton);
    setTabOrder(copyUrlButton, copyMailButton);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(urlLink, &CommandLabel::clicked, this, &AboutDialog::openWebPage);
    connect(mailLink, &CommandLabel::clicked, this, &AboutDialog::writeMail);
    // Each copy button copies the link beside it.
    connect(copyUrlButton, &QPushButton::clicked, this, [this] { copyAddress(urlLink); });
    connect(copyMailButton, &QPushButton::clicked, this, [this] { copyAddress(mailLink); });

    version->setText(VersionText);
    version->adjustSize();
    okButton->setFocus();

    // Where the measured times come from on this computer, for a teacher who
    // asks how exact they are: under the panel, which stays as it was, and
    // the box grows by its lines.
    timingPaths = new QLabel(
        tr("光の時刻：%1\n音の時刻：%2").arg(display.description(), SoundPathDescription()), this);
    timingPaths->setObjectName(QStringLiteral("timingPaths"));
    timingPaths->setWordWrap(true);
    timingPaths->setGeometry(16, 184, 295, 0);
    // Word wrap is on before this, as the height has to count the lines that a width of 295 breaks
    // the text into.
    timingPaths->setFixedHeight(timingPaths->heightForWidth(295));
    // Replaces the height of 182 set at the top: a text 30 high gives 184 + 30 + 8 = 222.
    setFixedSize(327, 184 + timingPaths->height() + 8);
}

void AboutDialog::openWebPage()
{
    OpenURL(urlLink->text());
}

void AboutDialog::writeMail()
{
    const QString caption = parentWidget() ? parentWidget()->windowTitle() : AppTitle;
    SendMail(QStringLiteral("mailto:") + mailLink->text() + u'?', caption);
}

void AboutDialog::copyAddress(const CommandLabel *link)
{
    QApplication::clipboard()->setText(link->text());
}

void ShowAboutBox(QWidget *owner, const DisplayTiming &display)
{
    // The box has its final size once constructed, so it can be centred before exec, which returns
    // only when the box is closed.
    AboutDialog box(display, owner);
    if (owner)
        box.move(CenteredOver(owner->frameGeometry(), box.size()));
    box.exec();
}
