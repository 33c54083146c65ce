/*
 * Builds each box on the stack and runs it with exec(), so a call returns only once the user has
 * closed it, while Qt goes on delivering events meanwhile.
 */
#include "MessageBoxes.h"

#include "rules/TextCleaning.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString BoxTitle()
{
    return QCoreApplication::translate("MessageBoxes", "ミルトア");
}

} // namespace

void QtMessageBoxes::showNotice(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, BoxTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void QtMessageBoxes::showError(const QString &message, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, BoxTitle(), ErrorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

// Escape and the close box count as No, the only button with that role, so both give false.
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
