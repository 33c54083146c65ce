#pragma once
// Message boxes and the beep, in one place, so that tests can answer them.

#include <QString>

#include <functional>

class QWidget;

inline const QString AppTitle = QStringLiteral("ミルトア");

enum class MessageKind { Notice, Error, Question, Beep };

// When set, every box goes here instead of the screen; for a question the
// hook's result is the answer (true: Yes).
using MessageHook = std::function<bool(MessageKind kind, const QString &text, const QString &caption)>;
void SetMessageHook(MessageHook hook);

void ShowNotice(const QString &text, QWidget *parent = nullptr);
// The application error box: message with its full stop, error icon.
void ShowErrorBox(const QString &message, QWidget *parent = nullptr);
bool AskYesNo(const QString &text, const QString &caption, QWidget *parent = nullptr);
void Beep();
