#pragma once
// Message boxes that never open: each is recorded with the text it would
// show, and questions get the answer the test set.

#include "common/MessageBoxes.h"
#include "rules/AppInfo.h"
#include "rules/TextCleaning.h"

#include <vector>

class FakeMessageBoxes : public MessageBoxes
{
public:
    enum class Kind { Notice, Error, Question, Beep };
    struct Message {
        Kind kind;
        QString text;
        QString caption;
    };
    void showNotice(const QString &text, QWidget *) override
    {
        messages.push_back({Kind::Notice, text, AppTitle});
    }
    void showError(const QString &message, QWidget *) override
    {
        messages.push_back({Kind::Error, ErrorBoxText(message), AppTitle});
    }
    bool askYesNo(const QString &text, const QString &caption, QWidget *) override
    {
        messages.push_back({Kind::Question, text, caption});
        return answer;
    }
    void beep() override { messages.push_back({Kind::Beep, {}, {}}); }
    std::vector<Message> messages;
    bool answer = true;
};
