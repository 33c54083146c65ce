/*
 * Shows the message boxes and beeps, or hands them to the hook when one is set. Each function asks
 * Hook() first and then leaves the screen alone. A real box is modal: exec() runs its own event
 * loop until it is answered.
 */
#include "messages.h"

#include "common/func.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageHook &Hook()
{
    // Built at the first call, so setting a hook does not depend on the order of static
    // initialisation.
    static MessageHook hook;
    return hook;
}
} // namespace

void SetMessageHook(MessageHook hook)
{
    // An empty function brings the real boxes back.
    Hook() = std::move(hook);
}

void ShowNotice(const QString &text, QWidget *parent)
{
    if (Hook()) {
        Hook()(MessageKind::Notice, text, AppTitle);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, AppTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(const QString &message, QWidget *parent)
{
    const QString text = ErrorBoxText(message);
    if (Hook()) {
        Hook()(MessageKind::Error, text, AppTitle);
        return;
    }
    QMessageBox box(QMessageBox::Critical, AppTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    if (Hook())
        return Hook()(MessageKind::Question, text, caption);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter answers Yes through the default button; any result other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

void Beep()
{
    if (Hook()) {
        Hook()(MessageKind::Beep, {}, {});
        return;
    }
    QApplication::beep();
}
