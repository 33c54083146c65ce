#pragma once
// Message boxes that wait while a pupil's trial runs. A modal box opened
// then, even over the hidden title window, takes the pupil's next press
// while the trial's wait runs on beneath it, and the press after the box is
// timed from a stimulus long gone. So while held, notices and errors are
// kept in the order they came and shown once the trial is over, and a beep
// is left out (in a sound trial it would be heard as the stimulus).

#include "common/MessageBoxes.h"

#include <vector>

class HeldMessageBoxes final : public MessageBoxes
{
public:
    explicit HeldMessageBoxes(MessageBoxes &shown);

    // A trial window opens.
    void hold();
    // The trial is over: what waited is shown over parent, in order.
    void release(QWidget *parent);
    bool held() const { return m_held; }
    int waiting() const { return int(m_waiting.size()); }

    void showNotice(const QString &text, QWidget *parent) override;
    void showError(const QString &message, QWidget *parent) override;
    // Only the title window's own commands ask, and none runs during a
    // trial: a question is never held.
    bool askYesNo(const QString &text, const QString &caption, QWidget *parent) override;
    void beep() override;

private:
    struct Waiting {
        bool error;
        QString text;
    };
    MessageBoxes &m_shown;
    bool m_held = false;
    std::vector<Waiting> m_waiting;
};
