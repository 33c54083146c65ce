/*
 * Builds a fixed-size modal box out of hand-placed labels and buttons and runs it until it is
 * closed. The constructor lays out the widgets, wires the signals and then lets FormCreate fill in
 * the version. A click on a link opens what its label shows, while a copy button passes its tag
 * through ButtonClick to TextForTag, and the text found goes to the clipboard.
 */
#include "about.h"

#include "common/desktop.h"
#include "common/fonts.h"
#include "common/func.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>

QPointer<TAboutBox> AboutBox;

QString TextForTag(int tag, const QString &url, const QString &mail)
{
    switch (tag) {
    case 1:
        return url;
    case 2:
        return mail;
    default:
        return {};
    }
}

namespace {

QLabel *MakeText(QWidget *parent, const QString &text, QPoint at, const QFont &font, QColor color)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->move(at);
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
    // Sets the height to 15 pixels and keeps the width that adjustSize found.
    link->setFixedHeight(13 + 2);
    return link;
}

QPushButton *MakeCopyButton(QWidget *parent, const QString &text, const QString &hint, int tag, QRect at)
{
    auto *button = new QPushButton(text, parent);
    button->setGeometry(at);
    button->setToolTip(hint);
    // Read back by the click handler in the constructor, so both buttons share one slot.
    button->setProperty("Tag", tag);
    return button;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(327, 182);
    setFont(UiFont(FontGothicP, 12));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, 313, 169);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(26, 8, 32, 32);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/pictures/miltoa.svg")).pixmap(32, 32));

    Label1 = MakeText(Panel1, QStringLiteral("ミルトア"), {112, 12}, UiFont(FontGothicP, 27), QColor(0, 0, 128));
    // Empty for now, so its size here means nothing; FormCreate sets the text and sizes it again.
    Version = MakeText(Panel1, QString(), {168, 48}, UiFont(FontGothicP, 21, true), QColor(128, 128, 0));
    Version->setObjectName(QStringLiteral("Version"));

    Button1 = MakeCopyButton(Panel1, QStringLiteral("URL:"), QStringLiteral("URLをクリップボードにコピーします。"), 1,
                             {72, 76, 41, 17});
    Url = MakeLink(Panel1, MakerUrl, {119, 78});
    Url->setObjectName(QStringLiteral("Url"));
    Button2 = MakeCopyButton(Panel1, QStringLiteral("Mail:"),
                             QStringLiteral("Mailアドレスをクリップボードにコピーします。"), 2, {72, 94, 41, 17});
    Mail = MakeLink(Panel1, MakerMail, {119, 94});
    Mail->setObjectName(QStringLiteral("Mail"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 144, 105, 25);
    OKButton->setDefault(true);
    // The button is a child of the dialog, not of Panel1, yet lies inside the panel's area (y 144
    // to 169 within 8 to 177), so it has to be above the panel to be seen and clicked.
    OKButton->raise();
    setTabOrder(OKButton, Button1);
    setTabOrder(Button1, Button2);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Url, &CommandLabel::clicked, this, &TAboutBox::UrlClick);
    connect(Mail, &CommandLabel::clicked, this, &TAboutBox::MailClick);
    // The button is captured by value, since the loop variable is gone by the time of a click.
    for (QPushButton *button : {Button1, Button2})
        connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button->property("Tag").toInt()); });

    FormCreate();
    OKButton->setFocus();
}

void TAboutBox::FormCreate()
{
    Version->setText(VersionText);
    Version->adjustSize();
}

void TAboutBox::UrlClick()
{
    OpenURL(Url->text());
}

void TAboutBox::MailClick()
{
    SendMail(QStringLiteral("mailto:") + Mail->text() + u'?');
}

void TAboutBox::ButtonClick(int tag)
{
    const QString text = TextForTag(tag, Url->text(), Mail->text());
    // A tag other than 1 or 2 gives an empty text, and the clipboard then keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void ShowAboutBox(QWidget *owner)
{
    // The box lives on the stack: exec blocks until it is closed, and AboutBox is cleared before
    // the box is destroyed.
    TAboutBox box(owner);
    AboutBox = &box;
    // Without an owner the placing is left to Qt.
    if (owner)
        box.move(CenteredOver(owner->frameGeometry(), box.size()));
    box.exec();
    AboutBox = nullptr;
}
