#include "HeldMessageBoxes.h"

HeldMessageBoxes::HeldMessageBoxes(MessageBoxes &shown)
    : m_shown(shown)
{
}

void HeldMessageBoxes::hold()
{
    m_held = true;
}

void HeldMessageBoxes::release(QWidget *parent)
{
    m_held = false;
    // Taken out first: a box's own loop may bring the next message, and a
    // trial may be held again only after the last box is closed.
    std::vector<Waiting> waiting;
    waiting.swap(m_waiting);
    for (const Waiting &message : waiting) {
        if (message.error)
            m_shown.showError(message.text, parent);
        else
            m_shown.showNotice(message.text, parent);
    }
}

void HeldMessageBoxes::showNotice(const QString &text, QWidget *parent)
{
    if (m_held)
        m_waiting.push_back({false, text});
    else
        m_shown.showNotice(text, parent);
}

void HeldMessageBoxes::showError(const QString &message, QWidget *parent)
{
    if (m_held)
        m_waiting.push_back({true, message});
    else
        m_shown.showError(message, parent);
}

bool HeldMessageBoxes::askYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    return m_shown.askYesNo(text, caption, parent);
}

void HeldMessageBoxes::beep()
{
    if (!m_held)
        m_shown.beep();
}
