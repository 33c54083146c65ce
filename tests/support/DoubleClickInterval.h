#pragma once
// The desktop's double-click interval, as the trial windows read it, set for
// one test and put back afterwards.

#include <QGuiApplication>
#include <QStyleHints>

class DoubleClickInterval
{
public:
    explicit DoubleClickInterval(int ms)
        : m_was(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_was); }
    DoubleClickInterval(const DoubleClickInterval &) = delete;
    DoubleClickInterval &operator=(const DoubleClickInterval &) = delete;

private:
    int m_was;
};
