#include "MessageBoxes.h"

#include "rules/AppInfo.h"
#include "rules/TextRules.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageBoxes::showNotice(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, AppTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtMessageBoxes::showError(const QString &message, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, AppTitle, ErrorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

bool QtMessageBoxes::askYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::beep()
{
    QApplication::beep();
}
