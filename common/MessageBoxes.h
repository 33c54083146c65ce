#pragma once
// Message boxes and the beep, behind one interface so that tests can answer
// them. Every box carries the program's name as its caption unless a
// question names its own.

#include <QString>

class QWidget;

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual void showNotice(const QString &text, QWidget *parent) = 0;
    // The application error box: the message with its full stop, error icon.
    virtual void showError(const QString &message, QWidget *parent) = 0;
    // True for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption, QWidget *parent) = 0;
    virtual void beep() = 0;
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    void showNotice(const QString &text, QWidget *parent) override;
    void showError(const QString &message, QWidget *parent) override;
    bool askYesNo(const QString &text, const QString &caption, QWidget *parent) override;
    void beep() override;
};
