#pragma once
// The About box: name, version, the web page and mail links and two buttons
// that copy those addresses.

#include "common/CommandLabel.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QPushButton;

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Version = nullptr;
    QPushButton *Button1 = nullptr;
    CommandLabel *Url = nullptr;
    QPushButton *Button2 = nullptr;
    CommandLabel *Mail = nullptr;
    QPushButton *OKButton = nullptr;

    void UrlClick();
    void MailClick();
    // By the button's tag: 1 copies the web address, 2 the mail address.
    void ButtonClick(int tag);

private:
    void FormCreate();
};

extern QPointer<TAboutBox> AboutBox;

// The text a copy button with that tag puts on the clipboard (empty: none).
QString TextForTag(int tag, const QString &url, const QString &mail);
void ShowAboutBox(QWidget *owner);
